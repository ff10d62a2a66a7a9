#pragma once

#include "core/global_variable.h"
#include "data/folders_read.h"

#include <QByteArray>
#include <QString>

namespace vexa::folders_save {

// The platform's line end, used by every text file the program writes.
QByteArray line_end();

// The bytes of a saved folder file: UTF-8 with a byte-order mark;
// FOLDER_SETTINGS, then ROOT_FOLDER, then the other sections by name, each
// with its lines in ascending order and followed by an empty line.
QByteArray format(const FolderFile &file, bool with_bom = true);

// Writes through a temporary file beside `path` and renames it into place,
// so a failed or interrupted save leaves the user's file as it was.
bool save(const QString &path, const FolderFile &file);

// The save command: writes every edited file of `external_index`, skipping
// those that fail, then forgets the edited set. Returns the paths that
// failed.
QStringList save_edited_files(GlobalVariable &gv);

} // namespace vexa::folders_save
