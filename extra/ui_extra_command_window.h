#pragma once

#include <QString>

namespace vexa {

// The text of the symbol table window: a note on how move lists are shown,
// then one line per symbol code and its display text, in replacement order.
QString extra_command_character_text();

// The window "出招表文字替换对照表", kept above the main window; returns when
// the user closes it, while the rest of the program stays usable.
void window_for_extra_command_character();

} // namespace vexa
