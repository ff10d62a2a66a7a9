#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vexa {

// What one emulator command file asks for: the argument list (the program
// first), the working folder and whether the command counts as a MAME
// command. A command file is data: every line becomes at most one argument
// and nothing in it is ever handed to a command interpreter as text.
struct CommandFilePlan
{
    QStringList arguments;
    QString working_folder;   // absolute; empty: none
    bool counts_as_mame = false;
    // A BIOS question found no answer MAME could give (its list was not
    // XML, or MAME did not end in time): nothing may be started.
    bool aborted = false;
};

// Asks `program` (empty: the configured MAME in its own working folder, and
// `working_folder` is ignored) for the chosen uni BIOS set of `machine`.
// Empty text: no uni BIOS set; no value: no usable answer.
using UniBiosQuestion = std::function<std::optional<QString>(
    const QString &machine, const QString &working_folder, const QString &program)>;

struct CommandFileEntry
{
    bool software = false;   // a file of .vexa/emu_sl
    QString machine;         // machine files: the machine id
    QString list_name;       // software files: the id up to its first blank
    QString software_name;   //                 and the rest of it
};

struct CommandFileContext
{
    QString mame_program;
    QString mame_working_folder;   // empty: none
    // Where a relative "%cwd%" is taken from and where a program with no
    // working folder runs (the program folder, the current folder).
    QString program_folder;
    UniBiosQuestion uni_bios_last;
};

// Builds the plan of a command file's bytes (UTF-8, a byte-order mark
// allowed) for one entry. BIOS questions are asked while the lines are
// read, each time one is met.
CommandFilePlan interpret_command_file(const QByteArray &content, const CommandFileEntry &entry,
                                       const CommandFileContext &context);

// Splits a software id at its first blank into list and software name.
CommandFileEntry software_entry(const QString &id);

} // namespace vexa
