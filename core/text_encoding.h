#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vexa {

// True when `name` names a text encoding this system can decode. Accepts the
// usual spellings ("utf-8", "utf_8", "UTF8", "gbk", "cp936", "utf-8-sig").
bool encoding_known(const QString &name);

// Decodes bytes strictly in the named encoding; no value when the name is
// unknown or the bytes are not valid in it.
std::optional<QString> decode_strict(const QByteArray &bytes, const QString &name);

// Decodes bytes in the named encoding, turning undecodable bytes into the
// replacement character; an unknown name decodes as UTF-8. A leading
// byte-order mark is dropped.
QString decode_replacing(const QByteArray &bytes, const QString &name);

} // namespace vexa
