#pragma once

#include <QString>
#include <QStringList>

namespace vexa {

// A read-only text in its own window of 400 by 300 pixels, resizable, kept
// above the main window without blocking it, with both scrollbars and a
// size grip; long lines wrap. Returns when the user closes the window; the
// rest of the program stays usable meanwhile.
void show_text_window(const QString &title, const QString &text);

// The same for lines, each on its own line; an empty title leaves the
// window untitled (MAME's information output, titled by its option).
void show_text_winodw(const QStringList &lines, const QString &title);

} // namespace vexa
