/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the global
 * namespace with Qt's types.
 */
#pragma once

// Readable failure messages for the Qt types that tests compare.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    *os << '[';
    // Items a and b print as ["a" "b" ], an empty list as [].
    for (const QString &line : lines)
        *os << '"' << line.toStdString() << "\" ";
    *os << ']';
}

// An invalid colour's name() is "#000000", which would read as black.
inline void PrintTo(const QColor &colour, std::ostream *os)
{
    *os << (colour.isValid() ? colour.name().toStdString() : std::string("(no colour)"));
}
