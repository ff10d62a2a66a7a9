#pragma once

#include <QString>

namespace vexa {

// Where one start of either program keeps its files, decided once before
// anything is read. A program whose own folder it may write keeps its
// working folder `.vexa` beside itself (a portable folder, the build
// folder). A program installed where its user may not write, such as
// /usr/bin, keeps the same files in the user's data folder instead, and
// that folder is then also the base of every relative path in the
// configuration: the program's own folder is no place of the user's.
struct FolderLayout
{
    QString program_folder;   // absolute: the folder of the executable
    QString base_folder;      // absolute: the current folder from now on
    QString working_folder;   // ".vexa" below the base, or the user's data folder (absolute)
    QString source_folder;    // "vexa_source" below the base, or an absolute folder
    bool beside_program = true;
};

// The shipped data: `vexa_source` beside the program, else the data folder
// of an installation, ../share/vexa from the program's bin folder.
inline constexpr auto installed_source_folder = "../share/vexa";

// True when a file can be made in `folder`, which is then deleted again.
// The test is a real write, because neither the user id nor the mode bits
// tell it for certain (root, read-only mounts, access lists).
bool folder_is_writable(const QString &folder);

// The user's data folder for both programs: $XDG_DATA_HOME/vexa, or
// $HOME/.local/share/vexa when XDG_DATA_HOME is unset, empty or relative
// (on systems without those variables, the system's folder for it).
QString user_data_folder(const QString &xdg_data_home, const QString &home);
QString user_data_folder();

// True when the program in `program_folder` may keep its working folder
// beside itself: its `.vexa` (or, without one, the folder itself) can be
// written.
bool may_write_beside(const QString &program_folder);

// The layout for a program in `program_folder` (absolute): beside the
// program when `beside` (see may_write_beside), else in `user_folder`.
FolderLayout folder_layout(const QString &program_folder, const QString &user_folder, bool beside);

} // namespace vexa
