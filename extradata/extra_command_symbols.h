#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vexa {

// The symbol codes of the move-list files and the display text of each, in
// the order in which they are replaced. The order matters where two codes
// overlap in a line: "^s" is replaced long before "_^".
const QList<QPair<QString, QString>> &replace_dict();

} // namespace vexa
