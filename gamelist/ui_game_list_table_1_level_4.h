#pragma once

#include "gamelist/ui_game_list_table_1_level_3.h"

namespace vexa {

// Adds column resizing by dragging a header line, and sorting by a click on
// a header cell.
class GameList_4 : public GameList_3
{
public:
    using GameList_3::GameList_3;

    // The drag in progress: the column, its width when the drag began, the
    // line's position (the column's right edge) and where it is now.
    struct Dragged_Line_Info
    {
        QString column;
        int width = 0;
        int position = 0;
        int new_position = 0;
    };
    std::optional<Dragged_Line_Info> new_var_the_dragged_line_info;

    // The three steps of a drag, x in header canvas coordinates.
    void new_func_header_drag_begin(const QString &column);
    void new_func_header_drag_move(int x);
    void new_func_header_drag_end();

    // Sorts by the column (a second click on the sorted column reverses).
    void new_func_header_sort(const QString &column);

    static constexpr int minimum_column_width = 10;

protected:
    void header_press(QMouseEvent *event) override;
    void header_move(QMouseEvent *event) override;
    void header_release(QMouseEvent *event) override;
    std::optional<std::pair<QString, int>> dragged_line() const override;
};

} // namespace vexa
