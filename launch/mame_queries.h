#pragma once

#include "launch/mame_command_line.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vexa {

// The questions the program asks MAME and waits for: BIOS sets, an entry's
// information and the ROM folders. Each runs in MAME's working folder
// (through the command interpreter when `use_shell` is on), gets no input,
// and is stopped after mame_query_timeout_ms; the GUI keeps repainting
// while it waits and takes no input. A query MAME does not answer in time
// gives the same result as one it cannot answer.

// The configured MAME with these arguments, in its working folder, through
// the command interpreter when `use_shell` is on.
MameRun mame_run(const QStringList &arguments);

// The BIOS set names of `machine` from [program, machine, "-listxml"] run in
// `working_folder`; without a program, the configured MAME in its own
// working folder (the given folder is then ignored). No value when the
// output is not one XML document (MAME missing, an unknown machine); `why`
// then tells the user which program gave no answer and what it said.
std::optional<QStringList> get_bios_list(const QString &machine, const QString &working_folder = QString(),
                                         const QString &program = QString(), QString *why = nullptr);
// Those containing "uni" in any case, in MAME's order.
std::optional<QStringList> get_uni_bios_list(const QString &machine, const QString &working_folder = QString(),
                                             const QString &program = QString(), QString *why = nullptr);
// The uni BIOS set to start with, or the empty text when there is none.
std::optional<QString> get_uni_bios_last(const QString &machine, const QString &working_folder = QString(),
                                         const QString &program = QString(), QString *why = nullptr);

// MAME's answer to [MAME, id, options...], normal and error output merged,
// decoded line by line with the detected encoding. When MAME could not be
// run, or was stopped for taking too long, `error` says why.
struct MameInfo
{
    QStringList lines;
    QString error;
};
MameInfo mame_info(const QString &id, const QStringList &options);

// How long the queries wait for MAME; mame_query_timeout_ms unless set
// (the tests of a MAME that never answers shorten it).
void set_mame_query_time_limit(int msecs);

// get_rompath_from_command_line: the rompath line of "-showconfig"; empty
// when MAME cannot be run or prints none, and `why` then says which.
QString get_rompath_from_command_line(QString *why = nullptr);

} // namespace vexa
