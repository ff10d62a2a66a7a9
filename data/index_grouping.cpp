/*
 * Sorts the collected pairs by key position and turns each run of equal keys into one child,
 * leaving the grouping empty afterwards.
 */
#include "data/index_grouping.h"

#include <algorithm>

namespace vexa {

QMap<QString, QStringList> IndexGrouping::children(const StringPool &pool)
{
    // The sort must be stable to keep the added order within a key: (2,7), (1,5), (2,3) becomes
    // (1,5), (2,7), (2,3).
    std::stable_sort(pairs_.begin(), pairs_.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QMap<QString, QStringList> out;
    for (std::size_t i = 0; i < pairs_.size();) {
        std::size_t end = i;
        while (end < pairs_.size() && pairs_[end].first == pairs_[i].first)
            ++end;
        QStringList ids;
        ids.reserve(static_cast<qsizetype>(end - i));
        for (std::size_t k = i; k < end; ++k)
            ids.append(pool.at(pairs_[k].second));
        out.insert(pool.at(pairs_[i].first), std::move(ids));
        i = end;
    }
    pairs_.clear();
    pairs_.shrink_to_fit();
    return out;
}

} // namespace vexa
