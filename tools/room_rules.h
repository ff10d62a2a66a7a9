#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vexa::room_rules {

// The source rooms of the program, bottom to top (docs/architecture.md).
// Rooms of the same height are siblings and do not include one another.
struct Room
{
    QString name;
    int height = 0;
    // In the base library: no Qt Widgets, no window.
    bool base = false;
};

const QList<Room> &rooms();
QStringList room_names();

// One `#include` of a source file, as read from its text.
struct Include
{
    int line = 0;
    QString header;  // as written between the quotes or angle brackets
    bool system = false;
};

QList<Include> includes_of(const QString &source_text);

// What breaks the rules in one file of `room` (a name of rooms()): a header
// of a room above, or of a sibling room; in a base room, a Qt Widgets header
// (named in `widget_headers`, e.g. "QWidget", or under "QtWidgets/"). The
// few includes of a room above that are part of the design are allowed by
// name in room_rules.cpp, each with its reason.
struct Breach
{
    QString file;
    int line = 0;
    QString message;
};

QList<Breach> check_file(const QString &room, const QString &file, const QString &source_text,
                         const QSet<QString> &widget_headers);

// Every .cpp and .h of every room under `root`, plus a breach for each
// top-level folder holding C++ sources that is no room and no known
// non-room folder (so that a new room cannot be left out of the rules).
QList<Breach> check_tree(const QString &root, const QSet<QString> &widget_headers);

// The header names of Qt Widgets: the entries of its include folder.
QSet<QString> widget_headers_in(const QString &qt_widgets_include_dir);

} // namespace vexa::room_rules
