#pragma once

#include "data/machine_dict.h"

#include <QCollator>
#include <QString>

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

    // Forgets everything (another data set was fed).
    void reset();

    std::size_t memory_bytes() const { return ranks_.capacity() * sizeof(int); }

private:
    void take_in_column(const MachineDict &dict, int column);
    void order_refs(const StringPool &pool, std::vector<StrRef> &refs);

    bool same_pool(const StringPool &pool) const;
    void remember_pool(const StringPool &pool);

    std::optional<QString> locale_name_;
    // Which pool the ranks belong to. A pool that was rebuilt (a translation
    // reload rebuilds the rows) or grew gets new ranks.
    const StringPool *pool_ = nullptr;
    const QString *pool_texts_ = nullptr;
    StrRef pool_size_ = 0;
    std::vector<int> ranks_;
};

// The locale a configured name stands for ("zh_CN.UTF-8", "de_DE@euro" and
// "zh_CN" collate alike); the empty name is the user's own locale.
QLocale collation_locale(const QString &name);

} // namespace vexa
