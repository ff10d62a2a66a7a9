/*
 * Turns mouse events on the header into column resizing and sorting. A press on a line opens a
 * drag record, moves update only the line's position in it, and the release writes the new width
 * to the shared table. A press on a cell sorts at once, without waiting for the release.
 */
#include "gamelist/ui_game_list_table_1_level_4.h"

#include <QMouseEvent>

namespace vexa {

void GameList_4::new_func_header_drag_begin(const QString &column)
{
    const int position = new_func_header_line_position(column);
    if (position < 0)
        return;
    new_var_the_dragged_line_info = Dragged_Line_Info{column, column_width(column), position, position};
}

void GameList_4::new_func_header_drag_move(int x)
{
    if (!new_var_the_dragged_line_info)
        return;
    // The column's left edge is position minus width: a column 100 wide ending at 240 starts at
    // 140, so x must be above 150 to be taken.
    Dragged_Line_Info &drag = *new_var_the_dragged_line_info;
    // The line follows only while the column stays wider than the limit;
    // otherwise it stays at its last allowed place.
    if (x > drag.position - drag.width + minimum_column_width) {
        drag.new_position = x;
        new_func_refresh_header();
    }
}

void GameList_4::new_func_header_drag_end()
{
    if (!new_var_the_dragged_line_info)
        return;
    // Copied because the reset destroys the record; the reset comes before the refresh so that the
    // header is no longer painted with a dragged line.
    const Dragged_Line_Info drag = *new_var_the_dragged_line_info;
    new_var_the_dragged_line_info.reset();
    if (drag.new_position != drag.position) {
        // A column 100 wide whose line went from 240 to 270 becomes 130 wide.
        new_var_column_width.insert(drag.column, drag.width + drag.new_position - drag.position);
        new_func_refresh_all();
    } else {
        new_func_refresh_header();
    }
}

void GameList_4::new_func_header_sort(const QString &column)
{
    const auto [key, reverse] = new_var_data_holder_->get_the_sort_key_and_reverse();
    // A column other than the current sort key starts ascending, as does the first sort when there
    // is no key.
    const bool descending = key && *key == column ? !reverse : false;
    new_var_data_holder_->sort_the_list(column, descending);
    // Sorting can move the selected item, so its old row number no longer holds; the remembered id
    // is left untouched.
    new_var_remember_select_row_number = -1;
    new_func_table_reload_the_game_list(true);
}

void GameList_4::header_press(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const int x = static_cast<int>(event->position().x()) + view_left();
    // Lines are tested before cells, so a press within reach of an edge starts a drag instead of
    // sorting.
    const QString line = new_func_header_line_at(x);
    if (!line.isEmpty()) {
        new_func_header_drag_begin(line);
        return;
    }
    const QString cell = new_func_header_cell_at(x);
    if (!cell.isEmpty())
        new_func_header_sort(cell);
}

void GameList_4::header_move(QMouseEvent *event)
{
    const int x = static_cast<int>(event->position().x()) + view_left();
    // While a drag goes on, the cursor and the lit cell are left as they are.
    if ((event->buttons() & Qt::LeftButton) && new_var_the_dragged_line_info) {
        new_func_header_drag_move(x);
        return;
    }
    const bool on_line = !new_func_header_line_at(x).isEmpty();
    if (on_line)
        new_ui_header()->setCursor(Qt::SizeHorCursor);
    else
        new_ui_header()->unsetCursor();
    // A line lies on top of the cells: over it no cell is lit.
    const QString hover = on_line ? QString() : new_func_header_cell_at(x);
    if (hover != new_var_header_hover_column) {
        new_var_header_hover_column = hover;
        new_func_refresh_header();
    }
}

void GameList_4::header_release(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        new_func_header_drag_end();
}

std::optional<std::pair<QString, int>> GameList_4::dragged_line() const
{
    if (!new_var_the_dragged_line_info)
        return std::nullopt;
    return std::pair{new_var_the_dragged_line_info->column, new_var_the_dragged_line_info->new_position};
}

} // namespace vexa
