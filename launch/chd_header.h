#pragma once

#include <QByteArray>
#include <QString>

namespace vexa {

// The header of a MAME CHD file (versions 3, 4 and 5): what the audit
// compares a disk with. Only the header is read; hunks and map are not.
// All numbers in the header are big-endian. Safe to call from any thread.
struct ChdHeader
{
    enum class Problem
    {
        None,
        CannotOpen,         // the file is missing or cannot be read
        NotChd,             // no CHD signature
        Truncated,          // the file ends inside its header, or before the map it points at
        UnsupportedVersion, // versions 1 and 2, and any after 5
        DamagedHeader,      // a length, size or offset that cannot be right
    };

    bool ok = false;
    Problem problem = Problem::None;
    // Empty when ok; otherwise the interface text of the problem (with the
    // version for an unsupported one).
    QString reason;
    int version = 0;
    // 20 bytes each, or empty where the header keeps none. `sha1` is the
    // one MAME's lists give for a disk: of the data and the metadata
    // together from version 4 on; version 3 has only the data's, which is
    // then both `sha1` and `raw_sha1`. An uncompressed (writable) version-5
    // CHD keeps neither; `parent_sha1` is empty for a CHD without a parent.
    QByteArray sha1;
    QByteArray raw_sha1;
    QByteArray parent_sha1;
    quint64 logical_bytes = 0;
};

ChdHeader read_chd_header(const QString &path);

// The interface text of a problem (empty for None).
QString chd_problem_text(ChdHeader::Problem problem);

} // namespace vexa
