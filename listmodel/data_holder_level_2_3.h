#pragma once

#include "listmodel/data_holder_level_2_2.h"

namespace vexa {

// Adds removal for the two-level list: what remains of the current mode is
// grouped again, so the clones of a removed parent become top-level rows.
class Data_Holder_level_2_3 : public Data_Holder_level_2_2
{
public:
    using Data_Holder_level_2_2::Data_Holder_level_2_2;

    void func_for_delete_items_from_current_list(const QSet<QString> &ids) override;
};

} // namespace vexa
