#pragma once

#include "core/global_variable.h"

#include <QString>
#include <QStringList>

#include <optional>

// The main window and the index panel reach the folder files (reading,
// saving, out-of-range entries) only through these three functions.
namespace vexa::folder_files_link {

// Reads the editable and the read-only folder files of the folders in
// folders_path into the shared state and decides which may be written.
void load_folder_files(GlobalVariable &gv);

// Writes every folder file edited since the last save; the edited set is
// empty afterwards.
void save_edited_folder_files();

// Ids of a folder-file list (ROOT_FOLDER without a section) that the data
// set does not know, each once.
QStringList illegal_items(const QString &path, const std::optional<QString> &section);

} // namespace vexa::folder_files_link
