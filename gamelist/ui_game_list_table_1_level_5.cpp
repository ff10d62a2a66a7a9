#include "gamelist/ui_game_list_table_1_level_5.h"

#include <QMouseEvent>

namespace vexa {

std::pair<int, QString> GameList_5::new_func_table_get_row_number_and_item_id(const QPoint &point) const
{
    if (point.y() < 0 || point.y() >= canvas_height() || point.x() < 0 || point.x() >= canvas_width())
        return {-1, QString()};
    const int y = point.y() + view_top();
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
    if (new_func_multi_select_active() && new_var_remember_selected_items()->contains(id))
        return;
    new_func_remember_select_row(id, row);
}

void GameList_5::mousePressEvent(QMouseEvent *event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const auto [row, id] = new_func_table_get_row_number_and_item_id(event->position().toPoint());
    if (row < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        new_func_row_click(row, id, event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        new_func_row_right_click(row, id);
        new_func_popup_menu(event->globalPosition().toPoint());
    }
}

void GameList_5::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const auto [row, id] = new_func_table_get_row_number_and_item_id(event->position().toPoint());
    if (row >= 0)
        new_func_row_double_click(row, id, event->modifiers());
}

void GameList_5::mouseReleaseEvent(QMouseEvent *event)
{
    // Everything happens on the press; the release is just taken.
    event->accept();
}

void GameList_5::enterEvent(QEnterEvent *event)
{
    viewport()->unsetCursor();
    GameList_4::enterEvent(event);
}

} // namespace vexa
