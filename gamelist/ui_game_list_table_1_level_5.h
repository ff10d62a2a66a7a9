#pragma once

#include "gamelist/ui_game_list_table_1_level_4.h"

namespace vexa {

// Adds the mouse on the rows: a click selects, a right click selects for the
// menu, and the hooks that later layers fill (double click, multi-select,
// the menu itself).
class GameList_5 : public GameList_4
{
public:
    using GameList_4::GameList_4;

    // The row under a point of the rows canvas (viewport coordinates):
    // (row, id), or (-1, "") where no row is drawn.
    std::pair<int, QString> new_func_table_get_row_number_and_item_id(const QPoint &point) const;

    // Right click on a row: selects it, except that in multi-select mode a
    // row already selected keeps the whole selection.
    void new_func_row_right_click(int row, const QString &id);

    // Where the table menu opens: on the right button's press, or, as the
    // desktop's own menus do on Linux, on its release over the row it went
    // down on.
#ifdef Q_OS_LINUX
    static constexpr bool menu_on_release = true;
#else
    static constexpr bool menu_on_release = false;
#endif

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

    // Button 1 on a row; later layers take modified clicks.
    virtual void new_func_row_click(int row, const QString &id, Qt::KeyboardModifiers modifiers);
    virtual void new_func_row_double_click(int, const QString &, Qt::KeyboardModifiers) {}
    virtual bool new_func_multi_select_active() const { return false; }
    // The table menu at a screen point, for a click at a point of the rows
    // canvas (filled by the menu layer).
    virtual void new_func_popup_menu(const QPoint &, const QPoint &) {}

private:
    // The row the right button went down on, while the menu waits for its
    // release.
    std::optional<std::pair<int, QString>> right_press_row_;
};

} // namespace vexa
