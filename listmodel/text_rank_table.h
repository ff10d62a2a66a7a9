#pragma once

#include "data/machine_dict.h"

#include <QCollator>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vexa {

// Ranks of pool texts, so a sort compares integers instead of texts: in
// code-point order, or in a locale's collation order (through one collation
// transform per text). Ranks are kept between sorts while the pool stays the
// same; a column whose texts have no rank yet is ranked together with
// everything ranked before, so all ranks stay comparable.
class Text_Rank_Table
{
public:
    static constexpr int unranked = -1;

    // Code-point order.
    Text_Rank_Table() = default;

    // Switches to the collation of a locale (no value: code-point order);
    // forgets the ranks when the order changes.
    void set_collation(const std::optional<QString> &locale_name);

    // Rank of a pool text; every value of `column` over all rows is ranked
    // first when one of them is not ranked yet.
    int rank(const MachineDict &dict, int column, StrRef ref);

    // Ranks every value of these columns in one pass (cheaper than column
    // by column, which ranks the earlier columns again each time).
    void rank_columns(const MachineDict &dict, const std::vector<int> &columns);

    // Takes over a table ranked on a copy of `live` (made on another
    // thread), as ranks of `live` itself. The caller has checked that
    // `live` is unchanged since the copy was made.
    void adopt(Text_Rank_Table &&ranked_on_copy, const StringPool &live);

    const std::optional<QString> &locale_name() const { return locale_name_; }
    bool empty() const { return ranks_.empty(); }

    // Forgets everything (another data set was fed).
    void reset();

    std::size_t memory_bytes() const { return ranks_.capacity() * sizeof(int); }

private:
    void take_in_columns(const MachineDict &dict, const std::vector<int> &columns);
    void order_refs(const StringPool &pool, std::vector<StrRef> &refs);

    bool same_pool(const StringPool &pool) const;
    void remember_pool(const StringPool &pool);

    std::optional<QString> locale_name_;
    // Which pool the ranks belong to. A pool that was rebuilt (a translation
    // reload rebuilds the rows) or grew gets new ranks.
    std::uint64_t pool_serial_ = 0;
    StrRef pool_size_ = 0;
    std::vector<int> ranks_;
};

// The ranks the tables share: one table in code-point order, one in the
// configured locale's collation (for the translated titles).
struct Text_Ranks
{
    Text_Rank_Table plain;
    Text_Rank_Table collation;

    std::size_t memory_bytes() const { return plain.memory_bytes() + collation.memory_bytes(); }
};

// The locale a configured name stands for ("zh_CN.UTF-8", "de_DE@euro" and
// "zh_CN" collate alike); the empty name is the user's own locale.
QLocale collation_locale(const QString &name);

} // namespace vexa
