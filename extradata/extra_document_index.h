#pragma once

#include "core/global_variable.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The documentation indexes in memory and in their cache files in the
// working folder. A cache carries a signature, a format version and a
// checksum; a damaged one reads as no index. Each index remembers what it
// was built from, so that an index of a document replaced since (or of
// another file) is known to be stale and is not read by position.
namespace vexa::extra_document_index {

// What an index is built from: the document's absolute path, its size and
// its modification time, as one text; empty when no file is there.
QString document_stamp(const QString &path);

struct Cached
{
    DocumentIndex index;
    QString stamp;  // document_stamp() of the file it was built from

    bool operator==(const Cached &) const = default;
};

QByteArray encode(const Cached &cached);
std::optional<Cached> decode(const QByteArray &bytes);

// Writes the cache whole through a temporary file, so a failed write keeps
// the cache that was there.
bool save(const QString &path, const Cached &cached);
// Nothing when the file is missing or damaged.
std::optional<Cached> load(const QString &path);

// The shared field that holds the index of a document type ("history.xml",
// "history.dat", "sysinfo.dat", "mameinfo.dat", "messinfo.dat",
// "gameinit.dat", "command.dat", "command_english.dat"); null for another.
DocumentIndex *field(GlobalVariable &gv, const QString &type);

// The index of `type` for the document at `path` as the viewers use it,
// when it is in step with the file: loaded from its cache at first use, or
// when the one in memory was built from another file. Null when there is
// none yet, or only a stale one, or an empty one; the viewer then scans the
// file and has the index built (claim_build).
const DocumentIndex *usable_index(GlobalVariable &gv, const QString &type, const QString &path);

// True once per document type and file stamp in a run: whether the viewer
// that found no usable index should have it built now. A build that fails,
// or finds no entry, is not tried again until the file changes.
bool claim_build(GlobalVariable &gv, const QString &type, const QString &path);

} // namespace vexa::extra_document_index
