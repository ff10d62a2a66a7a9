/*
 * Turns modified clicks and Ctrl+A into edits of the selected-id set while multi-select is on, and
 * hands everything else to the layer below. The set is reached through a shared pointer, so it is
 * changed in place and not replaced. Only a plain click, or a range without a valid current row,
 * goes through the code that moves the current row; the other edits leave it as the anchor and
 * just repaint.
 */
#include "gamelist/ui_game_list_table_1_level_10.h"

#include <QKeyEvent>

namespace vexa {

void GameList_10::new_func_multi_select_mode_bind(bool on)
{
    // The selection is kept as it is either way.
    multi_select_mode_ = on;
}

void GameList_10::new_func_multi_select_toggle(const QString &id)
{
    QSet<QString> &selected = *new_var_remember_selected_items_;
    if (selected.contains(id))
        selected.remove(id);
    else
        selected.insert(id);
    new_func_refresh_table();
}

void GameList_10::new_func_multi_select_range(int row, const QString &id)
{
    // The current row is -1 after a new category is received, so there may be no anchor; the click
    // then counts as a plain selection and sets one.
    const int current = new_var_remember_select_row_number;
    if (current < 0 || current >= new_var_row_numbers()) {
        new_func_remember_select_row(id, row);
        return;
    }
    QSet<QString> &selected = *new_var_remember_selected_items_;
    // A range replaces what was selected before, including rows added by Ctrl-click.
    selected.clear();
    if (row == current) {
        selected.insert(id);
    } else {
        // The clicked row may lie on either side of the anchor and both ends are included: anchor
        // 7 and a click on row 4 select rows 4 to 7.
        const int from = std::min(row, current);
        const int to = std::max(row, current);
        for (int r = from; r <= to; ++r)
            selected.insert(new_var_list_to_show().at(r));
    }
    new_func_refresh_table();
}

void GameList_10::new_func_multi_select_all()
{
    if (new_var_row_numbers() == 0)
        return;
    // Exactly the shown list: ids of an earlier list would otherwise ride
    // along, unseen, into the next menu action.
    QSet<QString> &selected = *new_var_remember_selected_items_;
    selected.clear();
    for (const QString &id : new_var_list_to_show())
        selected.insert(id);
    new_func_refresh_table();
}

void GameList_10::new_func_row_click(int row, const QString &id, Qt::KeyboardModifiers modifiers)
{
    // Ctrl is tested first, so Ctrl+Shift-click toggles one row and does not select a range.
    if (multi_select_mode_ && (modifiers & Qt::ControlModifier)) {
        new_func_multi_select_toggle(id);
        return;
    }
    if (multi_select_mode_ && (modifiers & Qt::ShiftModifier)) {
        new_func_multi_select_range(row, id);
        return;
    }
    GameList_9::new_func_row_click(row, id, modifiers);
}

bool GameList_10::handle_key(QKeyEvent *event)
{
    if (multi_select_mode_ && event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        new_func_multi_select_all();
        return true;
    }
    return GameList_9::handle_key(event);
}

} // namespace vexa
