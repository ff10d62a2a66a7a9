#pragma once

#include "launch/seven_zip_header_parser.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

namespace vexa::seven_zip {

constexpr quint64 signature_header_size = 32;

// `size` bytes of `file` from `offset`; fewer when the file cannot give them.
QByteArray read_at(QFile &file, quint64 offset, quint64 size);

quint32 crc_of(const uchar *data, quint64 size);

// The header that a kEncodedHeader describes (`s`): its one packed stream
// read from `file` and unpacked, when its one coder is LZMA, LZMA2 or a
// plain copy, and checked against its CRC. Otherwise sets `problem` (with
// the coders' names in `detail` for a coding left alone).
std::optional<QByteArray> decode_header(QFile &file, quint64 file_size, const StreamsInfo &s, Problem &problem,
                                        QString &detail);

} // namespace vexa::seven_zip
