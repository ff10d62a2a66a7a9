#pragma once

#include "data/audit_records.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vexa {

// The audit file ("cache_audit.bin" / "cache_audit_sl.bin"): the audit
// records of MAME's list in a private binary file, apart from the data
// cache so start-up never reads it. A damaged, truncated or foreign file, or
// one of another list kind, reads as no file.
QByteArray encode_audit_records(const AuditRecords &records);
std::optional<AuditRecords> decode_audit_records(const QByteArray &file);

// Reading and saving name the file on the console when they fail.
std::optional<AuditRecords> read_audit_cache(const QString &path, ListKind kind);
bool save_audit_cache(const AuditRecords &records, const QString &path);

} // namespace vexa
