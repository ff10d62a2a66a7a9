#pragma once

#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace vexa {

class Paned_Window;

// The stored window state: geometry ("size"), maximised state ("zoomed")
// and divider positions (pos1, pos2). They are read once at start and
// collected only by the two saves that store the window size.
namespace window_state {

struct Geometry
{
    int width = 0;
    int height = 0;
    std::optional<QPoint> position;
};

// "WIDTHxHEIGHT", optionally followed by "+X+Y" (each offset may be
// negative, as in "+-8+0"); no value for anything else or a zero size.
std::optional<Geometry> parse_geometry(const QString &text);

// Applies a stored "size"; a value that cannot be read is ignored.
void apply_size(QWidget *window, const QString &text);

// "WIDTHxHEIGHT" of the window's inner size, and the same followed by
// "+X+Y" of its frame position.
QString size_text(const QWidget *window);
QString geometry_text(const QWidget *window);

// Registers the WindowSize, WindowGeometry and Dividers collectors.
void register_collectors(QWidget *window, Paned_Window *panes);

} // namespace window_state
} // namespace vexa
