#pragma once

#include <QString>

namespace vexa {

// A read-only text in its own window of 400 by 300 pixels, resizable, kept
// above the main window, with both scrollbars and a size grip. Returns
// when the user closes the window; the rest of the program stays usable
// meanwhile.
void show_text_window(const QString &title, const QString &text);

} // namespace vexa
