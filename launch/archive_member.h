#pragma once

#include <QString>
#include <QtGlobal>

namespace vexa {

// One member of a ROM archive as its directory describes it: what the audit
// compares with MAME's records, read without decompressing anything.
struct ArchiveMember
{
    // The name as the archive stores it, folders and all; the separator is
    // whatever the program that made the archive wrote.
    QString name;
    quint64 size = 0;
    // The CRC-32 of the member's data. `has_crc` is false when the archive
    // keeps none for the member; an empty file has one (the CRC-32 of no
    // bytes is 0), a folder has none.
    quint32 crc32 = 0;
    bool has_crc = false;
    bool is_dir = false;

    friend bool operator==(const ArchiveMember &, const ArchiveMember &) = default;
};

} // namespace vexa
