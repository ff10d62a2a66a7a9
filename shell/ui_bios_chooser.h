#pragma once

#include <QString>

namespace vexa {

// Ctrl+B (machine list): MAME's BIOS sets for the current entry, asked
// before the window opens; a row starts MAME with "-bios" and that set.
// Nothing opens before an entry was selected, nor when MAME gives no
// usable answer. Returns when the window is closed.
void show_bios_chooser();
void show_bios_chooser_for(const QString &id);

} // namespace vexa
