/*
 * Removes ids by regrouping what is left of the current mode, so its roles and shown list are
 * rebuilt together.
 */
#include "listmodel/data_holder_level_2_3.h"

namespace vexa {

void Data_Holder_level_2_3::func_for_delete_items_from_current_list(const QSet<QString> &ids)
{
    if (ids.isEmpty() || !machine_dict)
        return;
    std::vector<int> kept;
    for (int row : rows_in_mode(flag_search))
        if (!ids.contains(id_of_row(row)))
            kept.push_back(row);
    group_rows(flag_search, kept);
}

} // namespace vexa
