#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vexa::emu_files {

// The emulator command files live in three folders of the working folder:
// .vexa/emu (every machine), .vexa/emu_source/S (machines of source file
// S) and .vexa/emu_sl/L (items of software list L). The names S and L come
// from the data set; a name that would leave its folder ("..", an absolute
// path, an empty part) names no folder at all, so no command file is ever
// read from outside these folders.

// .vexa/emu
QString common_folder();
// .vexa/emu_source/S for a `sourcefile` value: "\\" and "/" become folder
// separators and the extension of the last part is dropped, so
// "capcom/cps1.cpp" gives .vexa/emu_source/capcom/cps1.
std::optional<QString> source_folder(const QString &sourcefile);
// .vexa/emu_sl/L
std::optional<QString> software_list_folder(const QString &list_name);

// The numbered file N.txt of a folder.
QString numbered_file(const QString &folder, int number);

// The command files of a folder, as names: those of 0.txt to 9.txt that
// exist, in that order, then every other file whose name ends in ".txt"
// (any case), in the order the folder listing gives. Sub-folders are not
// listed; a missing folder lists nothing.
QStringList list_command_files(const QString &folder);

} // namespace vexa::emu_files
