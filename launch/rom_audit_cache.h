#pragma once

#include "data/audit_records.h"
#include "launch/rom_audit_result.h"
#include "launch/rom_shelf.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vexa {

// The last audit, kept in ".vexa" ("cache_audit_results.bin" /
// "cache_audit_results_sl.bin"): the verdicts by id, each set's report, and
// every archive, folder and disk image read with its size and time, so the
// next "audit changes" reads again only what changed. It belongs to the
// audit records it was made from (the fingerprint); with other records it
// is of no use and an audit starts over.
struct KeptAudit
{
    std::uint64_t records_fingerprint = 0;
    std::vector<QString> ids;  // by entry of the records, game ids
    RomAuditResult result;
    RomShelfMemory memory;
};

// Tells apart the audit records of two lists.
std::uint64_t audit_records_fingerprint(const AuditRecords &records);

QByteArray encode_kept_audit(const KeptAudit &kept);
std::optional<KeptAudit> decode_kept_audit(const QByteArray &file);

// Reading and saving name the file on the console when they fail; a file
// of the other list kind reads as none.
std::optional<KeptAudit> read_kept_audit(const QString &path, ListKind kind);
bool save_kept_audit(const KeptAudit &kept, const QString &path);

} // namespace vexa
