#pragma once

#include <QSet>
#include <QString>

namespace vexa {

// Reads a user's hide list: one id per line, trimmed and lower-cased; lines
// that name no id of the data set are ignored. A missing or unreadable file
// hides nothing.
QSet<QString> read_hide_list(const QString &path, const QSet<QString> &all_ids);

} // namespace vexa
