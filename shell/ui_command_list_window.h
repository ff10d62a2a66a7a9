#pragma once

#include <QString>

namespace vexa {

// F1: the emulator command files for the current entry, in a window that
// returns when closed. Nothing opens before an entry was selected.
// Machines: two lists side by side, the files of .vexa/emu ("全体") and of
// the entry's per-source folder ("源代码分类"). Software items: the files of
// .vexa/emu_sl/L for the item's list L. A row runs its file for the entry.
void show_command_list();
void show_command_list_mame(const QString &id);
void show_command_list_sl(const QString &id);

} // namespace vexa
