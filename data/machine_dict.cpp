#include "data/machine_dict.h"

#include "core/text_compare.h"

#include <algorithm>
#include <numeric>

namespace vexa {

int MachineDict::row_of(const QString &id) const
{
    return row_of_.value(id, npos);
}

QStringList MachineDict::row(int r) const
{
    QStringList values;
    values.reserve(columns_);
    for (int c = 0; c < columns_; ++c)
        values.append(value(r, c));
    return values;
}

QStringList MachineDict::ids() const
{
    QStringList out;
    out.reserve(size());
    for (StrRef ref : ids_)
        out.append(pool_.at(ref));
    return out;
}

void MachineDict::reset(int columns)
{
    pool_ = StringPool();
    columns_ = columns;
    ids_.clear();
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
    const QString &text = pool_.at(id);
    if (const auto it = row_of_.constFind(text); it != row_of_.constEnd()) {
        std::copy(values.begin(), values.begin() + columns_, cells_.begin() + static_cast<std::ptrdiff_t>(cell(it.value(), 0)));
        return;
    }
    row_of_.insert(text, static_cast<int>(ids_.size()));
    ids_.push_back(id);
    cells_.insert(cells_.end(), values.begin(), values.begin() + columns_);
}

void MachineDict::finish()
{
    const int n = size();
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const auto less = [this](int a, int b) { return code_point_less(id(a), id(b)); };
    // Rows read back from the cache are in order already, and the look-up
    // built while adding them is then still right.
    if (std::is_sorted(order.begin(), order.end(), less))
        return;
    std::sort(order.begin(), order.end(), less);
    std::vector<StrRef> ids;
    std::vector<StrRef> cells;
    ids.reserve(ids_.size());
    cells.reserve(cells_.size());
    for (int r : order) {
        ids.push_back(ids_[static_cast<std::size_t>(r)]);
        cells.insert(cells.end(), cells_.begin() + static_cast<std::ptrdiff_t>(cell(r, 0)),
                     cells_.begin() + static_cast<std::ptrdiff_t>(cell(r, 0) + columns_));
    }
    ids_ = std::move(ids);
    cells_ = std::move(cells);
    rebuild_lookup();
}

void MachineDict::rebuild_lookup()
{
    row_of_.clear();
    row_of_.reserve(size());
    for (int r = 0; r < size(); ++r)
        row_of_.insert(id(r), r);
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
