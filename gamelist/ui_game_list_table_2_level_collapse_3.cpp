/*
 * Extends multiple selection and the export to clones that have no row because their parent is
 * closed. The selection is a set of ids, not of rows, which is what lets it hold such entries;
 * after changing the set, the methods redraw the table.
 */
#include "gamelist/ui_game_list_table_2_level_collapse_3.h"

#include <algorithm>

namespace vexa {

template<typename Base> void GameList_level_2_collapse_3<Base>::new_func_multi_select_toggle(const QString &id)
{
    QSet<QString> &selected = *this->new_var_remember_selected_items_;
    const QStringList hidden = this->collapse_holder().get_this_item_s_children(id);
    // The clicked id decides for the whole group: if it is selected, its hidden clones are dropped
    // too, whatever their own state was.
    if (selected.contains(id)) {
        selected.remove(id);
        for (const QString &child : hidden)
            selected.remove(child);
    } else {
        selected.insert(id);
        for (const QString &child : hidden)
            selected.insert(child);
    }
    this->new_func_refresh_table();
}

template<typename Base> void GameList_level_2_collapse_3<Base>::new_func_multi_select_range(int row, const QString &id)
{
    const int current = this->new_var_remember_select_row_number;
    // Without a valid current row the range has no start, so the clicked row simply becomes the
    // current one.
    if (current < 0 || current >= this->new_var_row_numbers()) {
        this->new_func_remember_select_row(id, row);
        return;
    }
    QSet<QString> &selected = *this->new_var_remember_selected_items_;
    selected.clear();
    if (row == current) {
        selected.insert(id);
    } else {
        QStringList ids;
        // Both ends belong to the range, in either direction: current row 7 and a click on row 4
        // take rows 4 to 7.
        for (int r = std::min(row, current); r <= std::max(row, current); ++r)
            ids.append(this->new_var_list_to_show().at(r));
        for (const QString &one : std::as_const(ids))
            selected.insert(one);
        selected.unite(this->collapse_holder().get_hide_children(ids));
    }
    this->new_func_refresh_table();
}

template<typename Base> void GameList_level_2_collapse_3<Base>::new_func_multi_select_all()
{
    // With no rows shown, the selection is left as it is, not cleared.
    if (this->new_var_row_numbers() == 0)
        return;
    QSet<QString> &selected = *this->new_var_remember_selected_items_;
    selected.clear();
    for (const QString &id : this->collapse_holder().get_current_list_all_id())
        selected.insert(id);
    this->new_func_refresh_table();
}

template<typename Base>
QStringList GameList_level_2_collapse_3<Base>::new_func_ids_for_export_of_current_list() const
{
    QStringList ids = this->collapse_holder().get_current_list_all_id();
    // Sorting makes the output independent of the table's sort order. The comparison goes by
    // character code, so capitals come before small letters.
    std::sort(ids.begin(), ids.end());
    return ids;
}

template<typename Base>
void GameList_level_2_collapse_3<Base>::new_func_table_pop_up_menu_callback_export_current_list(bool with_cells)
{
    this->new_func_export_ids(new_func_ids_for_export_of_current_list(), with_cells,
                              export_of_current_list_has_byte_order_mark);
}

template class GameList_level_2_collapse_3<GameList_99>;
template class GameList_level_2_collapse_3<GameList_100>;

} // namespace vexa
