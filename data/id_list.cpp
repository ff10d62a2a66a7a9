/*
 * Implements a list of ids that has two forms, positions in a shared table or texts of its own.
 * Whether the table pointer is set selects the form, and the members of the other form stay empty.
 */
#include "data/id_list.h"

#include <algorithm>

namespace vexa {

IdList::IdList(std::shared_ptr<const Table> table, QList<std::uint32_t> positions)
    : table_(std::move(table)), positions_(std::move(positions))
{
    // Positions mean nothing without a table, so the list becomes an empty one of texts.
    if (!table_)
        positions_.clear();
}

bool IdList::contains(const QString &id) const
{
    return std::find(begin(), end(), id) != end();
}

QStringList IdList::toList() const
{
    if (!table_)
        return texts_;
    // Filled in place: appending one by one costs several times more.
    QStringList out(positions_.size());
    QString *slot = out.data();
    for (const std::uint32_t position : positions_)
        *slot++ = table_->at(position);
    return out;
}

void IdList::append(const QString &id)
{
    if (table_) {
        // The texts must be taken before the table is released, because toList() reads through it.
        texts_ = toList();
        table_.reset();
        positions_.clear();
    }
    texts_.append(id);
}

bool operator==(const IdList &a, const IdList &b)
{
    if (a.table_ && a.table_ == b.table_)
        return a.positions_ == b.positions_;
    if (!a.table_ && !b.table_)
        return a.texts_ == b.texts_;
    // The sizes are compared first because this form of std::equal reads as many items from b as a
    // holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const IdList &a, const QStringList &b)
{
    if (!a.table_)
        return a.texts_ == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace vexa
