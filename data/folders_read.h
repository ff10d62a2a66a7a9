#pragma once

#include "core/global_variable.h"
#include "core/list_kind.h"
#include "data/machine_dict.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vexa {

// One folder file in memory: section name → its lines, in file order.
// Always holds the sections FOLDER_SETTINGS and ROOT_FOLDER.
using FolderFile = QMap<QString, QStringList>;

inline const QString folder_settings_section = QStringLiteral("FOLDER_SETTINGS");
inline const QString root_folder_section = QStringLiteral("ROOT_FOLDER");

namespace folders_read {

// Parses one folder file's bytes; no value when the file must be left out
// (not UTF-8, or an entry before the first section). A line equal to an id
// of `known_ids` is stored as the data set's own copy of that text, so the
// id is held in memory once however many files list it.
std::optional<FolderFile> parse_folder_ini(const QByteArray &bytes, const MachineDict *known_ids = nullptr);

std::optional<FolderFile> read_folder_ini(const QString &path, const MachineDict *known_ids = nullptr);

// Every folder file of the editable kind (".ini", or ".sl_ini" for software
// lists) in the folders of a `folders_path` value; files that fail to read
// are left out.
ExternalIndex get_external_index_data(const QString &folders_path, ListKind kind,
                                      const MachineDict *known_ids = nullptr);

// The same for the read-only kinds (".source_ini" or ".xml_ini").
ExternalIndex get_external_read_only_index_data(const QString &folders_path, const QString &extension);

// Whether this process may write at a path (a file, or a folder to create
// a file in).
using WriteTest = std::function<bool(const QString &path)>;
bool may_write(const QString &path);

// The files of `index` whose save can succeed, decided now. The save writes
// a temporary file beside the file and renames it over the file, so both
// the file and its folder must be writable: a writable file in a read-only
// folder would take edits that no save can keep.
QSet<QString> editable_files(const ExternalIndex &index, const WriteTest &writable = may_write);

// Loads every folder file into the shared state at main window assembly:
// the editable kind, the read-only kind of the list kind, and the editable
// set; the edited set starts empty.
void load_folder_files(GlobalVariable &gv);

} // namespace folders_read
} // namespace vexa
