#pragma once

#include "data/all_data.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace vexa {

// MAME's ROM folders and the scan that tells which entries the user has:
// an entry is available when an archive (".zip", ".7z") or a folder named
// after it lies directly in a ROM folder (for software items, in the
// folder of its list inside a ROM folder). No file is ever opened.
//
// The scans only read the data set and the file system and build their own
// set, so they may run on a worker thread while the GUI thread waits.

// The rompath of MAME's "-showconfig" lines: the rest of the first line
// that begins with "rompath", white space and something more, without its
// trailing white space. Empty when there is no such line.
QString rompath_from_showconfig(const QStringList &lines);

// Expands a piece of MAME's rompath as MAME expands the paths of its ini:
// a leading "~" (alone or before "/") as $HOME, $NAME and ${NAME} from the
// environment, a variable that is not set as nothing; on Windows %NAME%
// when it is set. MAME's "-showconfig" prints the paths unexpanded.
QString expand_environment_variables(const QString &text);

// The ROM folders named by a rompath, in its order (a folder named twice
// comes twice). Double quotes are removed and the text is split at ";".
// An absolute piece is kept whether it exists or not; a relative one is
// taken from MAME's working folder when there is one (empty: none), else
// from the program folder, and kept, absolute, only when it is a folder.
QStringList roms_folder_list(const QString &rompath, const QString &mame_working_folder,
                             const QString &program_folder);

// Machines: the lower-cased names of the folders, ".zip" and ".7z" files
// directly in each existing folder that are ids of the data set; merged, a
// parent found also brings all its clones.
QSet<QString> scan_machine_folders(const QStringList &folders, const SetData &sets, const DictData &dicts,
                                   bool merged);

// Software items: in each existing folder, the sub-folders named after a
// software list of the data set; in those, every folder, ".zip" and ".7z"
// file N gives the id "list N" when the list has it. Merged as above.
QSet<QString> scan_software_folders(const QStringList &folders, const SetData &sets, const DictData &dicts,
                                    bool merged);

} // namespace vexa
