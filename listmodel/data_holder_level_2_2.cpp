/*
 * Shows a search's matches by switching to search mode and grouping them.
 */
#include "listmodel/data_holder_level_2_2.h"

namespace vexa {

void Data_Holder_level_2_2::show_search_result(std::vector<int> rows)
{
    flag_search = true;
    group_rows(true, rows);
}

} // namespace vexa
