#pragma once

#include "listmodel/data_holder_2.h"

namespace vexa {

// Adds the removal of ids from the shown list (after an edit of the shown
// folder category).
class Data_Holder_3 : public Data_Holder_2
{
public:
    using Data_Holder_2::Data_Holder_2;

    // Removes the ids from the list of the current mode only and sorts it
    // again; the other list keeps them.
    virtual void func_for_delete_items_from_current_list(const QSet<QString> &ids);
};

} // namespace vexa
