#pragma once

#include "core/list_kind.h"
#include "data/byte_text_pool.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vexa {

// MAME's verdict on a set or software item.
enum class AuditVerdict : std::uint8_t { Good, BestAvailable, Bad, NotFound };

// How one rom or disk fared, in MAME's terms.
enum class FileVerdict : std::uint8_t {
    Good,
    NeedsRedump,         // a known bad dump, found as it is known
    NoGoodDump,          // no good dump is known; a file of the right size is there
    NotFoundNoGoodDump,  // no good dump is known, and none is there
    NotFoundOptional,    // optional, and not there
    NotFound,
    WrongLength,
    WrongChecksum,
};

// One file that is not simply good, for the set's report.
struct FileReport
{
    std::uint32_t file = 0;   // position in the records' files
    std::uint32_t entry = 0;  // the entry the file belongs to: the set, or a device it uses
    // Not found: the set that really holds the file (the parent, the BIOS
    // or the device), when it is not the set itself.
    ByteTextPool::Ref owner = ByteTextPool::none;
    FileVerdict verdict = FileVerdict::Good;
    // What was found instead, for a wrong length or checksum.
    std::uint64_t found_size = 0;
    std::uint32_t found_crc = 0;
    bool found_has_crc = false;
    bool found_has_sha1 = false;
    std::array<std::uint8_t, 20> found_sha1{};
};

// A place on the way that could not be read: MAME passes it by, and the
// report says why.
struct PlaceNote
{
    QString path;
    QString problem;
};

// The whole result of an audit, by entry of the audit records it was made
// from. The worker that makes it hands it over whole.
struct RomAuditResult
{
    ListKind kind = ListKind::Mame;
    std::vector<AuditVerdict> verdicts;
    // Entry e's reports are [report_begin[e], report_begin[e + 1]).
    std::vector<std::uint32_t> report_begin;
    std::vector<FileReport> reports;
    std::vector<std::uint32_t> note_begin;
    std::vector<PlaceNote> notes;

    int count(AuditVerdict verdict) const;
};

} // namespace vexa
