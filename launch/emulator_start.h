#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vexa {

// Starting MAME or another emulator for the entry the user chose.
//
// With the hide flag the main window is withdrawn while the emulator runs
// and comes back, raised and with the showing table focused, when it ends.
// The GUI thread waits in a local event loop: it keeps repainting and
// reading the emulator's error output as it comes, and no user input
// reaches the program meanwhile. When the emulator fails (non-zero status,
// or a crash) after writing to its error output and `show_error_info` is
// on, the decoded text is shown in the "stderr" box. A program that cannot
// be started at all is reported in the same box.

// start_emu_by_subprocess: the first argument is the program. An empty
// list starts nothing. Without the hide flag the emulator is started and
// left to itself.
void start_emu_by_subprocess(const QStringList &arguments, bool use_shell, const QString &working_folder,
                             bool hide);

// MAME itself: [MAME, id, options...] in MAME's working folder.
void call_mame(const QString &id, const QStringList &other_option, bool hide);

// A command file for a machine or a software item (a missing file only
// writes "file not exist : " and its path to the console).
void run_by_file(const QString &path, const QString &id, bool hide);
void run_by_file_sl(const QString &path, const QString &id, bool hide);

// The numbered command file N of the entry: .vexa/emu/N.txt, with the
// per-source flag .vexa/emu_source/S/N.txt, for software items
// .vexa/emu_sl/L/N.txt.
void get_other_emu_configure(const QString &id, int number, bool hide, bool per_source);
void get_other_emu_configure_sl(const QString &id, int number, bool hide);

// The dispatch of a start request (<<StartGame>>): `type` "mame" with
// number -1 starts MAME, 0 to 9 a command file; "softwarelist" takes -1 as
// 1 and always runs a command file of its list.
void start_game(const QString &type, int emu_number, const QString &id, const QStringList &other_option,
                bool hide, bool alt);

// The text of an emulator's error output: the configured encoding, else
// UTF-8 (a byte-order mark dropped), then on Windows the ANSI code page;
// the first that decodes all of it. When none does, the configured encoding
// (or UTF-8) with undecodable bytes replaced.
QString decode_error_output(const QByteArray &bytes, const QString &encoding);

// Called right after an emulator process has started (for measuring the
// start's own cost); empty by default.
void set_emulator_started_probe(std::function<void()> probe);

} // namespace vexa
