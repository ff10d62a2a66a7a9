#pragma once

#include "data/string_pool.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vexa {

// Collects (child key, id) pairs of one category and turns them into the
// category's children map. Keys and ids are pool positions until the end,
// so the grouping compares integers, and every text in the result is the
// pool's own shared QString.
class IndexGrouping
{
public:
    void add(StrRef key, StrRef id) { pairs_.emplace_back(key, id); }
    void reserve(std::size_t n) { pairs_.reserve(n); }
    // Ids keep the order they were added in within each child.
    QMap<QString, QStringList> children(const StringPool &pool);

private:
    std::vector<std::pair<StrRef, StrRef>> pairs_;
};

} // namespace vexa
