#pragma once

#include "launch/archive_listing.h"

#include <QString>

#include <array>
#include <cstdint>

namespace vexa {

// The readers of the places where MAME looks for a set's files, each
// giving a listing or the reason it cannot be read.

// The regular files directly in a folder, with sizes and times; their
// CRC-32s are left for the audit to read when it needs them.
ArchiveListing read_folder_listing(const QString &path);

// A 7-Zip archive's directory.
ArchiveListing read_seven_zip_listing(const QString &path);

// What the audit needs of a disk image (a CHD file): the SHA-1 that MAME
// compares with its list, or why the file cannot be used.
struct DiskImageFacts
{
    QString problem;  // empty when the header was read
    bool has_sha1 = false;
    std::array<std::uint8_t, 20> sha1{};
    std::uint64_t file_size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    std::uint64_t inode = 0;

    bool readable() const { return problem.isEmpty(); }
    FileStamp stamp() const { return {file_size, modified_ns, changed_ns, inode}; }
};
DiskImageFacts read_disk_image(const QString &path);

} // namespace vexa
