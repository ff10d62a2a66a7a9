/*
 * Keeps the rows of the shown list whose ids are not named, then sorts again by the remembered
 * key; an empty id set leaves the list alone.
 */
#include "listmodel/data_holder_3.h"

namespace vexa {

void Data_Holder_3::func_for_delete_items_from_current_list(const QSet<QString> &ids)
{
    if (ids.isEmpty() || !machine_dict)
        return;
    std::vector<int> kept;
    const std::vector<int> &rows = rows_of_mode(flag_search);
    kept.reserve(rows.size());
    for (int row : rows)
        if (!ids.contains(machine_dict->id(row)))
            kept.push_back(row);
    set_list(flag_search, std::move(kept));
    sort_the_list(sort_key, sort_reverse);
}

} // namespace vexa
