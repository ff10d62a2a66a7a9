#pragma once

#include "core/global_variable.h"

#include <QString>

namespace vexa {

struct ExportResult
{
    bool ok = true;
    // The file or folder that could not be written, when `ok` is false.
    QString failed_path;
};

// Makes sure the export folder exists as a folder (a regular file of that
// name is deleted first).
bool make_export_folder(const QString &folder);

// Writes one "<category>.ini" per internal category into `folder` (UTF-8
// without byte-order mark): the category's own ids as ROOT_FOLDER and each
// non-empty child as a section, ids once each and sorted. Stops at the first
// file that cannot be written.
ExportResult export_all_internal_index(const GlobalVariable &gv, const QString &folder);

// Writes a cleaned copy of every editable-kind folder file into `folder`
// under its own name: every section but FOLDER_SETTINGS keeps only the ids
// of the data set, once each. When ids were dropped, "<name>.txt" beside it
// lists them per section.
ExportResult export_all_external_index_and_clean(const GlobalVariable &gv, const QString &folder);

} // namespace vexa
