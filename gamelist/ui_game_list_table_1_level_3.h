#pragma once

#include "gamelist/ui_game_list_table_1_level_2.h"

namespace vexa {

// Adds the header: a cell per shown column with its translated title, the
// icon column's empty cell, the lines at the column edges that the next
// layer drags, and the cell under the pointer lit in the selection colours.
class GameList_3 : public GameList_2
{
public:
    using GameList_2::GameList_2;

    // Header hit tests in canvas coordinates (the header follows the rows
    // sideways). The column whose right-edge line is within reach of x, or
    // empty; the column whose cell holds x, or empty for the filler.
    QString new_func_header_line_at(int x) const;
    QString new_func_header_cell_at(int x) const;
    // Right edge of a column: "#0" width, plus the shown columns up to and
    // including this one.
    int new_func_header_line_position(const QString &column) const;
    QString new_func_column_title(const QString &column) const;
    void new_func_fit_column_to_title(const QString &column) override;

    // The column lit under the pointer, or empty.
    QString new_var_header_hover_column;

protected:
    void paint_header(QPainter &painter) override;
    void header_leave() override;
    // Where the dragged line is drawn while a drag goes on (no value: no drag).
    virtual std::optional<std::pair<QString, int>> dragged_line() const { return std::nullopt; }

    static constexpr int line_reach = 3;
};

} // namespace vexa
