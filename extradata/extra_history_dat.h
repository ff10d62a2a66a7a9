#pragma once

#include "core/global_variable.h"
#include "core/list_kind.h"

#include <QString>
#include <QStringList>

#include <optional>

// history.dat (both list kinds) and sysinfo.dat (machines): the text of an
// entry is its "$bio" block. Machines are found by "$info=" headers,
// software items by "$list=" headers.
namespace vexa::extra_history_dat {

// By scanning the file from its start.
std::optional<QStringList> get_content_by_file_name(const QString &path, const QString &id, ListKind kind);
// From the entry whose header line starts at `position`.
std::optional<QStringList> get_content_by_file_name_by_index(const QString &path, const QString &id,
                                                            qint64 position, ListKind kind);
// The machine index (mame) or the software index (softwarelist); nothing
// when the file cannot be read.
std::optional<DocumentIndex> get_index(const QString &path, ListKind kind);

} // namespace vexa::extra_history_dat
