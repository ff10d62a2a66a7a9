/*
 * Turns texts into integers that sort the same way. A call to rank answers from ranks_, indexed by
 * StrRef, and on a miss ranks the whole column at once, so a sort pays for text comparison only
 * once. Changing the collation or meeting another pool empties the table, and the next rank call
 * fills it again.
 */
#include "gamelist/text_rank_table.h"

#include "core/text_compare.h"

#include <algorithm>
#include <numeric>

namespace vexa {

QLocale collation_locale(const QString &name)
{
    // "de_DE.UTF-8@euro" is cut at the dot to "de_DE"; a name with nothing before the cut counts
    // as empty.
    QString base = name.trimmed();
    for (QChar cut : {QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype at = base.indexOf(cut);
        if (at >= 0)
            base.truncate(at);
    }
    return base.isEmpty() ? QLocale::system() : QLocale(base);
}

void Text_Rank_Table::set_collation(const std::optional<QString> &locale_name)
{
    if (locale_name == locale_name_)
        return;
    locale_name_ = locale_name;
    reset();
}

int Text_Rank_Table::rank(const MachineDict &dict, int column, StrRef ref)
{
    if (pool_ != &dict.pool())
        reset();
    // The size test comes first because ranks_ is empty after a reset. The ref should be a value
    // of the column, or it can come back as unranked.
    if (ref < ranks_.size() && ranks_[ref] != unranked)
        return ranks_[ref];
    take_in_column(dict, column);
    return ranks_[ref];
}

void Text_Rank_Table::reset()
{
    pool_ = nullptr;
    ranks_.clear();
    ranks_.shrink_to_fit();
}

void Text_Rank_Table::take_in_column(const MachineDict &dict, int column)
{
    pool_ = &dict.pool();
    const StringPool &pool = dict.pool();
    // Growing keeps the existing ranks, which the next loop needs to know what was ranked before.
    ranks_.resize(pool.size(), unranked);

    // Everything ranked so far plus every value of the column, ranked again
    // together so all ranks stay comparable with one another.
    std::vector<char> wanted(pool.size(), 0);
    for (StrRef r = 0; r < ranks_.size(); ++r)
        wanted[r] = ranks_[r] != unranked;
    for (int row = 0; row < dict.size(); ++row)
        wanted[dict.value_ref(row, column)] = 1;
    std::vector<StrRef> refs;
    for (StrRef r = 0; r < wanted.size(); ++r)
        if (wanted[r])
            refs.push_back(r);
    // Earlier ranks may shift here: b=0, d=1 becomes b=0, c=1, d=2 once c joins, so callers must
    // not compare a saved rank with a new one.
    order_refs(pool, refs);
}

// Sorts the refs and gives equal texts (by the order in use) equal ranks.
void Text_Rank_Table::order_refs(const StringPool &pool, std::vector<StrRef> &refs)
{
    std::vector<int> &ranks = ranks_;
    if (!locale_name_) {
        const auto compare = [&pool](StrRef a, StrRef b) { return compare_code_points(pool.at(a), pool.at(b)); };
        std::sort(refs.begin(), refs.end(), [&](StrRef a, StrRef b) { return compare(a, b) < 0; });
        int next = -1;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            // The rank rises only when the text differs from its predecessor: a, b, b, c get 0, 1,
            // 1, 2.
            if (i == 0 || compare(refs[i - 1], refs[i]) != 0)
                ++next;
            ranks[refs[i]] = next;
        }
        return;
    }
    const QCollator collator(collation_locale(*locale_name_));
    std::vector<QCollatorSortKey> keys;
    keys.reserve(refs.size());
    for (StrRef r : refs)
        keys.push_back(collator.sortKey(pool.at(r)));
    // Positions are sorted instead of refs, because keys[i] belongs to refs[i] and both must stay
    // in place.
    std::vector<int> order(refs.size());
    std::iota(order.begin(), order.end(), 0);
    const auto compare = [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    int next = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || compare(order[i - 1], order[i]) != 0)
            ++next;
        ranks[refs[static_cast<std::size_t>(order[i])]] = next;
    }
}

} // namespace vexa
