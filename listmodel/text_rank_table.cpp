#include "listmodel/text_rank_table.h"

#include "core/text_compare.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <thread>

namespace vexa {

namespace {

// One collation transform per text. The transforms are the costly part of a
// first sort by a translated column, so they are shared out over the cores,
// each worker with its own collator (a collator is not shared between
// threads); the keys compare alike whichever collator made them.
std::vector<std::optional<QCollatorSortKey>> collation_keys(const StringPool &pool, const std::vector<StrRef> &refs,
                                                            const QLocale &locale)
{
    std::vector<std::optional<QCollatorSortKey>> keys(refs.size());
    const auto fill = [&](std::size_t begin, std::size_t end) {
        const QCollator collator(locale);
        for (std::size_t i = begin; i < end; ++i)
            keys[i].emplace(collator.sortKey(pool.at(refs[i])));
    };
    constexpr std::size_t worth_a_thread = 8192;
    const std::size_t workers =
        std::clamp<std::size_t>(std::min<std::size_t>(std::thread::hardware_concurrency(), refs.size() / worth_a_thread), 1, 4);
    std::vector<std::thread> threads;
    const std::size_t chunk = (refs.size() + workers - 1) / workers;
    for (std::size_t w = 1; w < workers; ++w)
        threads.emplace_back(fill, std::min(refs.size(), w * chunk), std::min(refs.size(), (w + 1) * chunk));
    fill(0, std::min(refs.size(), chunk));
    for (std::thread &thread : threads)
        thread.join();
    return keys;
}

// Four UTF-16 units from `offset`, moved so that comparing them as integers
// follows code points (surrogates above the rest of the basic plane), and
// packed big-end first; past the end of the text the units are zero.
std::uint64_t code_point_chunk(const QString &text, qsizetype offset)
{
    std::uint64_t key = 0;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = offset; i < offset + 4; ++i) {
        std::uint64_t unit = 0;
        if (i < text.size()) {
            const char16_t c = units[i];
            unit = c >= 0xE000 ? c - 0x800u : c >= 0xD800 ? c + 0x2000u : c;
        }
        key = (key << 16) | unit;
    }
    return key;
}

// Sorts items[begin, end) by code points, knowing that their first `offset`
// units are equal: by the next four units as one integer, then each run of
// equal chunks by the four after. Texts share long beginnings ("Street
// Fighter II ..."), and this reads each unit about once instead of once per
// comparison.
void sort_by_code_points(const StringPool &pool, std::vector<std::pair<std::uint64_t, StrRef>> &items,
                         std::size_t begin, std::size_t end, qsizetype offset)
{
    if (end - begin < 2)
        return;
    bool any_longer = false;
    for (std::size_t i = begin; i < end; ++i) {
        const QString &text = pool.at(items[i].second);
        items[i].first = code_point_chunk(text, offset);
        any_longer = any_longer || text.size() > offset + 4;
    }
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = items.begin() + static_cast<std::ptrdiff_t>(end);
    if (!any_longer) {
        // Equal up to their ends; a shorter text (zero-padded) comes first.
        std::sort(first, last, [&pool](const auto &a, const auto &b) {
            return a.first != b.first ? a.first < b.first : pool.at(a.second).size() < pool.at(b.second).size();
        });
        return;
    }
    std::sort(first, last, [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t run = begin; run < end;) {
        std::size_t next = run + 1;
        while (next < end && items[next].first == items[run].first)
            ++next;
        sort_by_code_points(pool, items, run, next, offset + 4);
        run = next;
    }
}

} // namespace

QLocale collation_locale(const QString &name)
{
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

bool Text_Rank_Table::same_pool(const StringPool &pool) const
{
    return pool_serial_ == pool.serial() && pool_size_ == pool.size();
}

void Text_Rank_Table::remember_pool(const StringPool &pool)
{
    pool_serial_ = pool.serial();
    pool_size_ = pool.size();
}

int Text_Rank_Table::rank(const MachineDict &dict, int column, StrRef ref)
{
    if (!same_pool(dict.pool()))
        reset();
    if (ref < ranks_.size() && ranks_[ref] != unranked)
        return ranks_[ref];
    take_in_columns(dict, {column});
    return ranks_[ref];
}

void Text_Rank_Table::rank_columns(const MachineDict &dict, const std::vector<int> &columns)
{
    if (!same_pool(dict.pool()))
        reset();
    std::vector<int> wanted;
    for (int column : columns)
        if (column >= 0 && column < dict.columns_count())
            wanted.push_back(column);
    if (!wanted.empty())
        take_in_columns(dict, wanted);
}

void Text_Rank_Table::adopt(Text_Rank_Table &&ranked_on_copy, const StringPool &live)
{
    locale_name_ = std::move(ranked_on_copy.locale_name_);
    ranks_ = std::move(ranked_on_copy.ranks_);
    ranked_on_copy.reset();
    remember_pool(live);
}

void Text_Rank_Table::reset()
{
    pool_serial_ = 0;
    pool_size_ = 0;
    ranks_.clear();
    ranks_.shrink_to_fit();
}

void Text_Rank_Table::take_in_columns(const MachineDict &dict, const std::vector<int> &columns)
{
    const StringPool &pool = dict.pool();
    remember_pool(pool);
    ranks_.resize(pool.size(), unranked);

    // Everything ranked so far plus every value of the column, ranked again
    // together so all ranks stay comparable with one another.
    std::vector<char> wanted(pool.size(), 0);
    for (StrRef r = 0; r < ranks_.size(); ++r)
        wanted[r] = ranks_[r] != unranked;
    for (int row = 0; row < dict.size(); ++row)
        for (int column : columns)
            wanted[dict.value_ref(row, column)] = 1;
    std::vector<StrRef> refs;
    for (StrRef r = 0; r < wanted.size(); ++r)
        if (wanted[r])
            refs.push_back(r);
    order_refs(pool, refs);
}

// Sorts the refs and gives equal texts (by the order in use) equal ranks.
void Text_Rank_Table::order_refs(const StringPool &pool, std::vector<StrRef> &refs)
{
    std::vector<int> &ranks = ranks_;
    if (!locale_name_) {
        std::vector<std::pair<std::uint64_t, StrRef>> items;
        items.reserve(refs.size());
        for (StrRef r : refs)
            items.emplace_back(0, r);
        sort_by_code_points(pool, items, 0, items.size(), 0);
        int next = -1;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i == 0 || compare_code_points(pool.at(items[i - 1].second), pool.at(items[i].second)) != 0)
                ++next;
            ranks[items[i].second] = next;
        }
        return;
    }
    const std::vector<std::optional<QCollatorSortKey>> keys = collation_keys(pool, refs, collation_locale(*locale_name_));
    std::vector<int> order(refs.size());
    std::iota(order.begin(), order.end(), 0);
    const auto compare = [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)]->compare(*keys[static_cast<std::size_t>(b)]);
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
