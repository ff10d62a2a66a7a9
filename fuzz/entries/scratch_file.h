#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vexa::fuzz {

// A private folder for the readers that take a path: created once per
// process and removed at its end, so fuzzers and tests running side by
// side never share a file.
QString scratch_folder();

// Writes one input to `name` in the scratch folder and returns its path.
QString scratch_file(const QString &name, const std::uint8_t *data, std::size_t size);
QString scratch_file(const QString &name, const QByteArray &bytes);

inline QByteArray input_bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The cache files carry a checksum that random bytes never match; so that
// the fuzzer also reaches the payload, an input whose header is right gets
// its length and checksum made right too.
QByteArray with_valid_frame(const QByteArray &file);

// The same for a 7-Zip archive: an input that begins with the signature
// gets the CRC-32s of its start header and (where the file holds it) of its
// next header made right.
QByteArray with_valid_seven_zip_checksums(const QByteArray &file);

} // namespace vexa::fuzz
