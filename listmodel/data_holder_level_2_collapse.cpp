/*
 * Opens and closes parents in place: the current mode's open set is changed first, then the
 * clones' rows are put into or cut from the shown list without sorting the whole of it. The open
 * sets also answer expands(), so a later sort lays out the same parents open.
 */
#include "listmodel/data_holder_level_2_collapse.h"

namespace vexa {

int Data_Holder_level_2_collapse::get_current_gamelist_number() const
{
    const Grouping &g = grouping(flag_search);
    // The two roles do not overlap, so each id counts once: 3 top-level rows and 2 clones under a
    // parent give 5, open or closed.
    return static_cast<int>(g.level_1.size() + g.have_parent.size());
}

void Data_Holder_level_2_collapse::items_opened_close_all()
{
    // Only the sets change here; clones already shown stay in the list until it is laid out again.
    items_opened_.clear();
    items_opened_for_search_.clear();
}

bool Data_Holder_level_2_collapse::expands(bool search, int parent_row) const
{
    const QSet<QString> &open = opened(search);
    return !open.isEmpty() && open.contains(id_of_row(parent_row));
}

bool Data_Holder_level_2_collapse::row_shows(int row, const QString &id) const
{
    const QStringList &shown = get_gamelist_to_show();
    return row >= 0 && row < shown.size() && shown.at(row) == id;
}

QString Data_Holder_level_2_collapse::parent_of(const QString &id) const
{
    const int parent = parent_row_of(row_of_id(id));
    return parent < 0 ? QString() : id_of_row(parent);
}

int Data_Holder_level_2_collapse::children_count(const QString &id) const
{
    if (!has_children(id))
        return 0;
    return static_cast<int>(children_in_mode(flag_search, row_of_id(id)).size());
}

void Data_Holder_level_2_collapse::insert_item_s_children(int row, const QString &id)
{
    if (row < 0 || id.isEmpty() || get_gamelist_to_show().isEmpty() || !row_shows(row, id))
        return;
    if (!has_children(id))
        return;
    // Recorded even when the clones turn out to be there already, so the next sort keeps them
    // shown.
    opened(flag_search).insert(id);
    const int parent = row_of_id(id);
    // The clones in the order the sort gives them under this parent.
    if (clone_rows(parent).size() > 1)
        sort_clone_lists({parent}, sort_key.value_or(default_sort_key), sort_reverse);
    const std::vector<int> children = children_in_mode(flag_search, parent);
    const std::vector<int> &shown = rows_of_mode(flag_search);
    const int next = row + 1;
    // A clone of this parent right below it means the whole group is shown; a second insert would
    // duplicate its rows.
    if (next < static_cast<int>(shown.size()) && parent_row_of(shown[static_cast<std::size_t>(next)]) == parent
        && place_of(flag_search, shown[static_cast<std::size_t>(next)]) == Under_Parent)
        return;   // already open
    insert_rows(flag_search, next, children);
}

void Data_Holder_level_2_collapse::insert_item_s_children_by_parent_item_id(const QString &id)
{
    const qsizetype row = get_gamelist_to_show().indexOf(id);
    if (row >= 0)
        insert_item_s_children(static_cast<int>(row), id);
}

void Data_Holder_level_2_collapse::delete_item_s_children(int row, const QString &id)
{
    if (get_gamelist_to_show().isEmpty() || !row_shows(row, id) || !has_children(id))
        return;
    opened(flag_search).remove(id);
    const int parent = row_of_id(id);
    const std::vector<int> &shown = rows_of_mode(flag_search);
    int count = 0;
    // Shown clones form one unbroken run below their parent, so the first other row ends the
    // count: a parent at row 4 with clones at 5 and 6 gives 2, erased from row 5.
    for (std::size_t r = static_cast<std::size_t>(row) + 1; r < shown.size(); ++r) {
        if (parent_row_of(shown[r]) != parent || place_of(flag_search, shown[r]) != Under_Parent)
            break;
        ++count;
    }
    erase_rows(flag_search, row + 1, count);
}

} // namespace vexa
