#pragma once

#include "listmodel/data_holder_level_2.h"

namespace vexa {

// Adds the search of the two-level list: the flat search picks the matches,
// which are then grouped on their own. A clone whose parent did not match
// becomes a top-level row; a parent that matched is followed by those of its
// clones that matched.
class Data_Holder_level_2_2 : public Data_Holder_level_2
{
public:
    using Data_Holder_level_2::Data_Holder_level_2;

protected:
    void show_search_result(std::vector<int> rows) override;
};

} // namespace vexa
