/*
 * Maps mouse positions in the table to rows and turns presses into selection, double-click
 * handling or the popup menu. A left press acts at once. A right press either opens the menu
 * immediately or, with menu_on_release set, is remembered until the matching release.
 */
#include "gamelist/ui_game_list_table_1_level_5.h"

#include <QApplication>
#include <QMouseEvent>

namespace vexa {

std::pair<int, QString> GameList_5::new_func_table_get_row_number_and_item_id(const QPoint &point) const
{
    if (point.y() < 0 || point.y() >= canvas_height() || point.x() < 0 || point.x() >= canvas_width())
        return {-1, QString()};
    const int y = point.y() + view_top();
    // With rows 20 high and the view scrolled to 100, y = 50 gives 150 / 20 = row 7. The lower
    // bound of 1 avoids a division by zero.
    const int row = y / std::max(1, new_var_row_height);
    if (row < 0 || row >= new_var_row_numbers() || row >= new_var_list_to_show().size())
        return {-1, QString()};
    return {row, new_var_list_to_show().at(row)};
}

void GameList_5::new_func_row_click(int row, const QString &id, Qt::KeyboardModifiers)
{
    new_func_remember_select_row(id, row);
}

void GameList_5::new_func_row_right_click(int row, const QString &id)
{
    // A right click inside a multiple selection keeps it whole; on any other row the selection
    // moves there first.
    if (new_func_multi_select_active() && new_var_remember_selected_items()->contains(id))
        return;
    new_func_remember_select_row(id, row);
}

void GameList_5::mousePressEvent(QMouseEvent *event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const auto [row, id] = new_func_table_get_row_number_and_item_id(point);
    // Cleared before the row test, so a right press outside the rows also drops a press still
    // pending.
    if (event->button() == Qt::RightButton)
        right_press_row_.reset();
    if (row < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        new_func_row_click(row, id, event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        if (menu_on_release) {
            right_press_row_ = std::make_pair(row, id);
            return;
        }
        new_func_row_right_click(row, id);
        new_func_popup_menu(event->globalPosition().toPoint(), point);
    }
}

void GameList_5::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Qt sends a double-click event in place of the second press, so a quick second click of
        // another button is passed on as an ordinary press.
        mousePressEvent(event);
        return;
    }
    const auto [row, id] = new_func_table_get_row_number_and_item_id(event->position().toPoint());
    if (row >= 0)
        new_func_row_double_click(row, id, event->modifiers());
}

void GameList_5::mouseReleaseEvent(QMouseEvent *event)
{
    // Everything but the Linux menu happens on the press.
    event->accept();
    if (event->button() != Qt::RightButton || !right_press_row_)
        return;
    const std::pair<int, QString> pressed = *right_press_row_;
    right_press_row_.reset();
    const QPoint point = event->position().toPoint();
    // Only over the row it went down on, and only when no other window
    // lies over the table there.
    if (new_func_table_get_row_number_and_item_id(point) != pressed)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // When no widget is found at that point, the table does not count as covered and the menu
    // still opens.
    if (QWidget *under = QApplication::widgetAt(global); under && under != viewport())
        return;
    new_func_row_right_click(pressed.first, pressed.second);
    new_func_popup_menu(global, point);
}

void GameList_5::enterEvent(QEnterEvent *event)
{
    viewport()->unsetCursor();
    GameList_4::enterEvent(event);
}

} // namespace vexa
