#pragma once

#include "launch/archive_listing.h"

#include <QString>

namespace vexa {

// Reads a ZIP archive's central directory (ZIP64 included) into a listing:
// each member's name, size and CRC-32 as the directory states them, without
// reading or decompressing any member's data. Folder entries are left out.
// A file that is not a ZIP archive, or whose directory is cut short or
// inconsistent, gives a listing with a problem and no members. Every count
// and offset is checked against the file before it is used. Safe to call
// from any thread.
ArchiveListing read_zip_directory(const QString &path);

// The same from bytes in memory (the fuzz target and tests).
ArchiveListing read_zip_directory_from_bytes(const QByteArray &bytes);

} // namespace vexa
