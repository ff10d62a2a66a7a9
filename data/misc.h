#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vexa {

// Picks the encoding to decode MAME's console output with. A configured
// name wins; otherwise the first candidate that decodes every line without
// error: UTF-8 (a byte-order mark is allowed), the ANSI code page (Windows
// only), GBK. When none fits, "utf-8", and the caller replaces bad bytes.
QString check_binary_string_list_encoding(const QList<QByteArray> &lines, const QString &configured);

// The same, with the configured name taken from the live configuration's
// `encoding`.
QString check_binary_string_list_encoding(const QList<QByteArray> &lines);

// Decodes one line, replacing undecodable bytes (unknown name: UTF-8).
QString decode_binary_string(const QByteArray &line, const QString &encoding);

// Decodes every line with the detected encoding.
QStringList decode_binary_string_list(const QList<QByteArray> &lines);

} // namespace vexa
