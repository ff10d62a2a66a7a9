#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexa {

// Drops a leading UTF-8 byte-order mark.
QByteArray strip_utf8_bom(const QByteArray &bytes);

// Decodes UTF-8 (byte-order mark dropped); a byte that is not part of valid
// UTF-8 becomes the text "\xNN" instead of failing the whole read, so a user
// file with one bad byte still loads.
QString decode_utf8_backslash(const QByteArray &bytes);

// Splits text into lines at "\r\n", "\r" or "\n"; the line ends are dropped
// and a final line end does not make an extra empty line.
QStringList split_lines(const QString &text);

// Reads a whole file; false when it is not a regular file or cannot be read.
bool read_whole_file(const QString &path, QByteArray &out);

// Writes bytes to a temporary file beside `path` and renames it over `path`
// only once everything was written, so a failed write keeps the old file.
bool write_file_atomically(const QString &path, const QByteArray &bytes);

} // namespace vexa
