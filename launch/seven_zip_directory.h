#pragma once

#include "launch/archive_member.h"

#include <QString>

#include <vector>

namespace vexa {

// The directory of a 7-Zip archive: its members with their sizes and
// CRC-32s, read from the archive's header without decompressing any
// member's data (as MAME judges archive members). A header that 7-Zip
// stored compressed ("encoded", the default of the 7z tools) is decoded
// when its coder is LZMA, LZMA2 or a plain copy; any other coding, an
// encrypted header or a damaged one gives a reason and no members, never a
// guess. Every length and count in the file is checked against what the
// file holds before it is used, so a damaged archive costs neither much
// memory nor a read outside the file. Safe to call from any thread.
struct SevenZipDirectory
{
    enum class Problem
    {
        None,
        CannotOpen,            // the file is missing or cannot be read
        NotSevenZip,           // no 7-Zip signature
        UnsupportedVersion,    // a major format version other than 0
        Truncated,             // the header lies past the end of the file
        DamagedHeader,         // a checksum or a field of the header is wrong
        UnsupportedHeaderCoding, // the header is coded with something besides LZMA, LZMA2 or copy
        EncryptedHeader,       // the header is encrypted (a password hides the names)
        UnsupportedLayout,     // a valid header that keeps its data elsewhere (external streams)
        TooLarge,              // a header or a member count beyond what a ROM archive needs
    };

    bool ok = false;
    Problem problem = Problem::None;
    // Empty when ok; otherwise the interface text of the problem, with the
    // coder's name for an unsupported coding.
    QString reason;
    // In the archive's order. Anti-items (deletion marks of update archives)
    // are left out: they hold no file.
    std::vector<ArchiveMember> members;
};

SevenZipDirectory read_seven_zip_directory(const QString &path);

// The interface text of a problem (empty for None).
QString seven_zip_problem_text(SevenZipDirectory::Problem problem);

} // namespace vexa
