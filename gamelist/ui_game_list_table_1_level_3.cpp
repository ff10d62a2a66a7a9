/*
 * Works out where the header's columns lie and paints them. The geometry comes from one running
 * sum: the width stored for "#0", then the widths of the shown columns in order, all in canvas
 * coordinates. The hit tests and the painting each repeat that sum from the same width table, so a
 * change to one must be made in the others, or the pointer will act on a different column than the
 * one drawn.
 */
#include "gamelist/ui_game_list_table_1_level_3.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

namespace vexa {

QString GameList_3::new_func_column_title(const QString &column) const
{
    const auto it = new_var_column_translation.constFind(column);
    return it == new_var_column_translation.constEnd() ? column : it.value();
}

// Only ever widens: with a title 60 pixels wide and a space of 5, a column of 50 grows to 70 and
// one of 90 stays. A column without a stored width is left alone.
void GameList_3::new_func_fit_column_to_title(const QString &column)
{
    if (!new_var_column_width.contains(column) || column == new_var_icon_column_id)
        return;
    // The title's text with the space the cell leaves before it, on both sides.
    const int wanted = QFontMetrics(new_var_font_for_header).horizontalAdvance(new_func_column_title(column))
                       + 2 * new_var_space_before_cell;
    if (new_var_column_width.value(column) < wanted)
        new_func_set_column_width({{column, wanted}});
}

// With "#0" at 40 and shown columns of 100 and 60, the edges are 40, 140 and 200. A column that is
// not shown gives -1, which the start of a drag relies on to refuse it.
int GameList_3::new_func_header_line_position(const QString &column) const
{
    int position = new_var_column_width.value(new_var_icon_column_id);
    if (column == new_var_icon_column_id)
        return position;
    for (const QString &shown : new_var_columns_to_show) {
        position += new_var_column_width.value(shown);
        if (shown == column)
            return position;
    }
    return -1;
}

QString GameList_3::new_func_header_line_at(int x) const
{
    // Lines are drawn after the cells, so they win over them; of two lines
    // within reach (a very narrow column) the later one is on top.
    QString found;
    int position = new_var_column_width.value(new_var_icon_column_id);
    if (std::abs(x - position) <= line_reach)
        found = new_var_icon_column_id;
    // No early return here, so the last match wins: with edges at 140 and 144, x = 142 is within
    // reach of both and gives the second column.
    for (const QString &column : new_var_columns_to_show) {
        position += new_var_column_width.value(column);
        if (std::abs(x - position) <= line_reach)
            found = column;
    }
    return found;
}

QString GameList_3::new_func_header_cell_at(int x) const
{
    if (x < 0)
        return QString();
    int right = new_var_column_width.value(new_var_icon_column_id);
    // The right edge is exclusive: with a first width of 40, x = 39 is "#0" and x = 40 belongs to
    // the next column.
    if (x < right)
        return new_var_icon_column_id;
    for (const QString &column : new_var_columns_to_show) {
        right += new_var_column_width.value(column);
        if (x < right)
            return column;
    }
    return QString();
}

void GameList_3::paint_header(QPainter &painter)
{
    const int h = new_var_row_height_for_header;
    const int w = new_ui_header()->width();
    const int x1 = view_left();
    painter.fillRect(0, 0, w, h, new_var_background);
    // The fill above is in widget coordinates; everything after this shift is in canvas
    // coordinates, so the header scrolls sideways with the rows.
    painter.translate(-x1, 0);
    painter.setFont(new_var_font_for_header);
    const int baseline = h / 2 + text_baseline_offset(true);

    const auto cell = [&](const QString &column, int left, int width) {
        const bool hover = column == new_var_header_hover_column;
        painter.fillRect(left, 0, width, h, hover ? new_var_selectbackground : new_var_background);
        if (column == new_var_icon_column_id)
            return;
        // The clip cuts a long title at its cell's edge; the restore keeps it from affecting the
        // next cell.
        painter.save();
        painter.setClipRect(left, 0, width, h);
        painter.setPen(hover ? new_var_selectforeground : new_var_foreground);
        painter.drawText(left + new_var_space_before_cell, baseline, new_func_column_title(column));
        painter.restore();
    };

    int left = 0;
    const int icon_width = new_var_column_width.value(new_var_icon_column_id);
    cell(new_var_icon_column_id, left, icon_width);
    left += icon_width;
    for (const QString &column : new_var_columns_to_show) {
        const int width = new_var_column_width.value(column);
        cell(column, left, width);
        left += width;
    }
    // Filler beyond the last column: plain, never lit.
    if (left < x1 + w)
        painter.fillRect(left, 0, x1 + w - left, h, new_var_background);

    painter.setPen(new_var_foreground);
    const std::optional<std::pair<QString, int>> dragged = dragged_line();
    int edge = 0;
    const auto line = [&](const QString &column, int position) {
        // Only this line moves during a drag. The position is a copy, so the running edge and the
        // lines after it stay where the stored widths put them.
        if (dragged && dragged->first == column)
            position = dragged->second;
        painter.drawLine(position, 0, position, h);
    };
    edge = icon_width;
    line(new_var_icon_column_id, edge);
    for (const QString &column : new_var_columns_to_show) {
        edge += new_var_column_width.value(column);
        line(column, edge);
    }
    painter.drawLine(0, h - 1, new_var_total_width, h - 1);
}

void GameList_3::header_leave()
{
    if (!new_var_header_hover_column.isEmpty()) {
        new_var_header_hover_column.clear();
        new_func_refresh_header();
    }
    new_ui_header()->unsetCursor();
}

} // namespace vexa
