/*
 * Turns wheel movement and navigation keys into moves of the pixel view or of the current row. The
 * scrolling methods do nothing on an empty list; otherwise they set the new top first and then
 * call new_func_refresh_table to draw it. Up and Down work from the remembered row instead: they
 * jump the view to the new row, then select it by id and number. Keys without a case here go on to
 * GameList_5.
 */
#include "gamelist/ui_game_list_table_1_level_6.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace vexa {

// The view is kept in pixels; "top at 0" and "bottom at the end" are the
// fraction tests 0 and 1 of a view over the whole list.

void GameList_6::new_func_wheel_up(int rows)
{
    if (new_var_row_numbers() == 0 || view_top() <= 0 || rows <= 0)
        return;
    set_view_top(view_top() - rows * new_var_row_height);
    new_func_refresh_table();
}

void GameList_6::new_func_wheel_down(int rows)
{
    if (new_var_row_numbers() == 0 || rows <= 0)
        return;
    const int bottom = view_top() + canvas_height();
    if (bottom >= new_var_total_height)
        return;
    // A step that would reach or pass the end lands exactly on it. With 20-pixel rows, a total of
    // 1000 and a bottom at 950, three rows would give 1010, so the view goes to the end.
    if (bottom + rows * new_var_row_height >= new_var_total_height)
        set_view_to_end();
    else
        set_view_top(view_top() + rows * new_var_row_height);
    new_func_refresh_table();
}

int GameList_6::page_height() const
{
    // With 20-pixel rows, a 100-pixel view pages by 80, while a 40-pixel view pages by its full
    // 40.
    const int h = canvas_height();
    // More than two rows in view: a page keeps one row of the last view.
    return h > 2 * new_var_row_height ? h - new_var_row_height : h;
}

void GameList_6::new_func_key_prior()
{
    if (new_var_row_numbers() == 0 || view_top() <= 0)
        return;
    set_view_top(view_top() - page_height());
    new_func_refresh_table();
}

void GameList_6::new_func_key_next()
{
    if (new_var_row_numbers() == 0)
        return;
    if (view_top() + canvas_height() >= new_var_total_height)
        return;
    const int step = page_height();
    if (view_top() + canvas_height() + step >= new_var_total_height)
        set_view_to_end();
    else
        set_view_top(view_top() + step);
    new_func_refresh_table();
}

void GameList_6::new_func_key_home()
{
    if (new_var_row_numbers() == 0)
        return;
    set_view_top(0);
    new_func_refresh_table();
}

void GameList_6::new_func_key_end()
{
    if (new_var_row_numbers() == 0)
        return;
    set_view_to_end();
    new_func_refresh_table();
}

void GameList_6::new_func_key_up()
{
    if (new_var_row_numbers() == 0)
        return;
    const int current = new_var_remember_select_row_number;
    // No current row (-1) and row 0 both give row 0. The min covers a remembered number past the
    // end of a shorter list: 50 with 10 rows gives 9.
    const int row = current <= 0 ? 0 : std::min(current - 1, new_var_row_numbers() - 1);
    new_func_table_jump_to_row(row, false);
    new_func_remember_select_row(new_func_table_get_id_from_row_number(row), row);
}

void GameList_6::new_func_key_down()
{
    if (new_var_row_numbers() == 0)
        return;
    const int current = new_var_remember_select_row_number;
    const int last = new_var_row_numbers() - 1;
    const int row = current < 0 ? 0 : std::min(current + 1, last);
    new_func_table_jump_to_row(row, false);
    new_func_remember_select_row(new_func_table_get_id_from_row_number(row), row);
}

void GameList_6::wheelEvent(QWheelEvent *event)
{
    int delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->pixelDelta().y();
    // A notch moves wheel_rows rows; the small deltas of touchpads and
    // smooth-scrolling mice add up until they make a row.
    const int rows = wheel_.rows(delta, wheel_rows);
    // Positive means up; new_func_wheel_down takes a positive count, so the sign is turned.
    if (rows > 0)
        new_func_wheel_up(rows);
    else if (rows < 0)
        new_func_wheel_down(-rows);
    event->accept();
}

bool GameList_6::handle_key(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Home: new_func_key_home(); return true;
    case Qt::Key_End: new_func_key_end(); return true;
    case Qt::Key_PageUp: new_func_key_prior(); return true;
    case Qt::Key_PageDown: new_func_key_next(); return true;
    case Qt::Key_Up: new_func_key_up(); return true;
    case Qt::Key_Down: new_func_key_down(); return true;
    default: return GameList_5::handle_key(event);
    }
}

} // namespace vexa
