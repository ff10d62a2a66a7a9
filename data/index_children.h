#pragma once

#include "data/id_list.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace vexa {

// The children of a category of the internal index: child key → its ids.
// Children made in memory may be given as lists of texts.
class IndexChildren : public QMap<QString, IdList>
{
public:
    using QMap<QString, IdList>::QMap;
    IndexChildren() = default;
    IndexChildren(const QMap<QString, IdList> &children) : QMap<QString, IdList>(children) {}  // NOLINT
    IndexChildren(const QMap<QString, QStringList> &children);  // NOLINT(google-explicit-constructor)

    friend bool operator==(const IndexChildren &a, const QMap<QString, QStringList> &b);
};

} // namespace vexa
