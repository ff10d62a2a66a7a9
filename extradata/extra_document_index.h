#pragma once

#include "core/global_variable.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The documentation indexes in memory and in their cache files in the
// working folder. A cache carries a signature, a format version and a
// checksum; a damaged one reads as no index.
namespace vexa::extra_document_index {

QByteArray encode(const DocumentIndex &index);
std::optional<DocumentIndex> decode(const QByteArray &bytes);

// Writes the cache whole through a temporary file, so a failed write keeps
// the cache that was there.
bool save(const QString &path, const DocumentIndex &index);
// Nothing when the file is missing or damaged.
std::optional<DocumentIndex> load(const QString &path);

// The shared field that holds the index of a document type ("history.xml",
// "history.dat", "sysinfo.dat", "mameinfo.dat", "messinfo.dat",
// "gameinit.dat", "command.dat", "command_english.dat"); null for another.
DocumentIndex *field(GlobalVariable &gv, const QString &type);

// The index of a type as the viewers use it: when it is empty and its
// cache file exists, it is loaded from there first (first use).
const DocumentIndex &at_first_use(GlobalVariable &gv, const QString &type);

} // namespace vexa::extra_document_index
