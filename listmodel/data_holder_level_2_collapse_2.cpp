/*
 * Gives access to clones that have no row of their own: ids are read from the mode's roles rather
 * than from the shown list, which lacks the clones of closed parents.
 */
#include "listmodel/data_holder_level_2_collapse_2.h"

namespace vexa {

QStringList Data_Holder_level_2_collapse_2::get_current_list_all_id() const
{
    QStringList ids;
    const std::vector<int> rows = rows_in_mode(flag_search);
    ids.reserve(static_cast<qsizetype>(rows.size()));
    for (int row : rows)
        ids.append(id_of_row(row));
    return ids;
}

QStringList Data_Holder_level_2_collapse_2::get_this_item_s_children(const QString &id) const
{
    QStringList children;
    // An open parent's clones are in the shown list, so they are not hidden.
    if (!has_children(id) || is_opened(id))
        return children;
    for (int row : children_in_mode(flag_search, row_of_id(id)))
        children.append(id_of_row(row));
    return children;
}

QSet<QString> Data_Holder_level_2_collapse_2::get_hide_children(const QStringList &ids) const
{
    QSet<QString> hidden;
    // The set keeps an id once even if the same parent is passed twice.
    for (const QString &id : ids)
        for (const QString &child : get_this_item_s_children(id))
            hidden.insert(child);
    return hidden;
}

} // namespace vexa
