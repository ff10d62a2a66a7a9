/*
 * Builds a category's children from plain lists of texts and compares them with such a map.
 */
#include "data/index_children.h"

#include <algorithm>

namespace vexa {

IndexChildren::IndexChildren(const QMap<QString, QStringList> &children)
{
    // The source map yields its keys in ascending order, so the end is the right insertion hint
    // each time.
    for (auto it = children.constBegin(); it != children.constEnd(); ++it)
        insert(cend(), it.key(), it.value());
}

bool operator==(const IndexChildren &a, const QMap<QString, QStringList> &b)
{
    if (a.size() != b.size())
        return false;
    return std::equal(a.constKeyValueBegin(), a.constKeyValueEnd(), b.constKeyValueBegin(),
                      [](const auto &x, const auto &y) { return x.first == y.first && x.second == y.second; });
}

} // namespace vexa
