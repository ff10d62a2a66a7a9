#include "data/machine_dict.h"

#include "core/large_pages.h"
#include "core/text_compare.h"
#include "data/text_copies.h"

#include <algorithm>
#include <numeric>

namespace vexa {

int MachineDict::row_of(const QString &id) const
{
    return row_of_.find(id, [this](int row) -> const QString & { return this->id(row); });
}

QStringList MachineDict::row(int r) const
{
    QStringList values;
    values.reserve(columns_);
    for (int c = 0; c < columns_; ++c)
        values.append(value(r, c));
    return values;
}

std::shared_ptr<const QStringList> MachineDict::shared_ids() const
{
    if (!shared_ids_) {
        // Filled in place: appending one by one costs several times more.
        QStringList out;
        large_pages::reserve(out, ids_.size());
        out.resize(size());
        QString *slot = out.data();
        TextCopies copy(empty() ? QString() : id(0), ids_.size());
        for (StrRef ref : ids_)
            *slot++ = copy(pool_.at(ref));
        shared_ids_ = std::make_shared<const QStringList>(std::move(out));
    }
    return shared_ids_;
}

void MachineDict::reset(int columns)
{
    pool_ = StringPool();
    columns_ = columns;
    ids_.clear();
    shared_ids_.reset();
    cells_.clear();
    row_of_.clear();
}

void MachineDict::add_row(const QString &id, const QStringList &values)
{
    std::vector<StrRef> refs(static_cast<std::size_t>(columns_), pool_.intern(QString()));
    for (int c = 0; c < columns_ && c < values.size(); ++c)
        refs[static_cast<std::size_t>(c)] = pool_.intern(values.at(c));
    add_row_refs(pool_.intern(id), refs);
}

void MachineDict::add_row_refs(StrRef id, const std::vector<StrRef> &values)
{
    // Repeated ids are settled by finish(), which sorts anyway; a look-up
    // kept up to date here would be built twice.
    ids_.push_back(id);
    shared_ids_.reset();
    cells_.insert(cells_.end(), values.begin(), values.begin() + columns_);
}

namespace {

// The first four UTF-16 units of a text as one number that orders like the
// texts (by code point; surrogates moved above the other units). Equal keys
// say nothing, so the texts are compared then.
std::uint64_t prefix_key(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    std::uint64_t key = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        char16_t c = i < text.size() ? units[i] : 0;
        if (c >= 0xD800)
            c = static_cast<char16_t>(c >= 0xE000 ? c - 0x800 : c + 0x2000);
        key = (key << 16) | c;
    }
    return key;
}

} // namespace

bool MachineDict::in_id_order() const
{
    const int n = size();
    for (int r = 1; r < n; ++r)
        if (!code_point_less(id(r - 1), id(r)))
            return false;
    return true;
}

void MachineDict::finish()
{
    const int n = size();
    // Rows read back from the cache, or MAME's own list, are in strict order
    // already; then only the look-up is missing.
    if (in_id_order()) {
        rebuild_lookup();
        return;
    }
    struct Key
    {
        std::uint64_t prefix;
        int row;
    };
    std::vector<Key> keys(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
        keys[static_cast<std::size_t>(r)] = {prefix_key(id(r)), r};
    // Equal ids stay in the order they were added in, so the last one added
    // is the one kept.
    const auto before = [this](const Key &a, const Key &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (ids_[static_cast<std::size_t>(a.row)] != ids_[static_cast<std::size_t>(b.row)]) {
            const int order = compare_code_points(id(a.row), id(b.row));
            if (order != 0)
                return order < 0;
        }
        return a.row < b.row;
    };
    // MAME writes its machines in name order and the devices after them:
    // a long ordered run and a short tail. Sorting the tail and merging the
    // two costs a fraction of sorting them all.
    const auto tail = std::is_sorted_until(keys.begin(), keys.end(), before);
    std::sort(tail, keys.end(), before);
    std::inplace_merge(keys.begin(), tail, keys.end(), before);
    std::vector<StrRef> ids;
    std::vector<StrRef> cells;
    ids.reserve(ids_.size());
    cells.reserve(cells_.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const int r = keys[k].row;
        if (k + 1 < keys.size() && keys[k + 1].prefix == keys[k].prefix && id(keys[k + 1].row) == id(r))
            continue;
        ids.push_back(ids_[static_cast<std::size_t>(r)]);
        cells.insert(cells.end(), cells_.begin() + static_cast<std::ptrdiff_t>(cell(r, 0)),
                     cells_.begin() + static_cast<std::ptrdiff_t>(cell(r, 0) + columns_));
    }
    ids_ = std::move(ids);
    cells_ = std::move(cells);
    rebuild_lookup();
}

void MachineDict::set_sorted_rows(std::vector<StrRef> ids, std::vector<StrRef> cells)
{
    ids_ = std::move(ids);
    cells_ = std::move(cells);
    rebuild_lookup();
}

void MachineDict::rebuild_lookup()
{
    shared_ids_.reset();
    row_of_.build(size(), [this](int row) -> const QString & { return id(row); });
}

void MachineDict::set_value(int row, int col, const QString &value)
{
    cells_[cell(row, col)] = pool_.intern(value);
}

void MachineDict::append_column(const QString &value_for_all)
{
    const StrRef ref = pool_.intern(value_for_all);
    std::vector<StrRef> cells;
    cells.reserve(cells_.size() + ids_.size());
    for (int r = 0; r < size(); ++r) {
        cells.insert(cells.end(), cells_.begin() + static_cast<std::ptrdiff_t>(cell(r, 0)),
                     cells_.begin() + static_cast<std::ptrdiff_t>(cell(r, 0) + columns_));
        cells.push_back(ref);
    }
    cells_ = std::move(cells);
    ++columns_;
}

void MachineDict::remove_column(int col)
{
    std::vector<StrRef> cells;
    cells.reserve(cells_.size());
    for (int r = 0; r < size(); ++r)
        for (int c = 0; c < columns_; ++c)
            if (c != col)
                cells.push_back(cells_[cell(r, c)]);
    cells_ = std::move(cells);
    --columns_;
}

void MachineDict::remove_rows(const QSet<QString> &ids)
{
    std::vector<StrRef> kept_ids;
    std::vector<StrRef> kept_cells;
    for (int r = 0; r < size(); ++r) {
        if (ids.contains(id(r)))
            continue;
        kept_ids.push_back(ids_[static_cast<std::size_t>(r)]);
        kept_cells.insert(kept_cells.end(), cells_.begin() + static_cast<std::ptrdiff_t>(cell(r, 0)),
                          cells_.begin() + static_cast<std::ptrdiff_t>(cell(r, 0) + columns_));
    }
    ids_ = std::move(kept_ids);
    cells_ = std::move(kept_cells);
    rebuild_lookup();
}

} // namespace vexa
