#pragma once

#include "data/row_lookup.h"
#include "data/string_pool.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vexa {

// The rows of the data set: one row of texts per id, in ascending id order.
// Rows hold positions in a text pool rather than texts, so equal values are
// stored once and a sort can rank the distinct texts instead of the cells.
class MachineDict
{
public:
    static constexpr int npos = -1;

    int size() const { return static_cast<int>(ids_.size()); }
    int columns_count() const { return columns_; }
    bool empty() const { return ids_.empty(); }

    const QString &id(int row) const { return pool_.at(ids_[row]); }
    StrRef id_ref(int row) const { return ids_[row]; }
    int row_of(const QString &id) const;
    bool contains(const QString &id) const { return row_of(id) != npos; }

    const QString &value(int row, int col) const { return pool_.at(cells_[cell(row, col)]); }
    StrRef value_ref(int row, int col) const { return cells_[cell(row, col)]; }
    QStringList row(int row) const;
    // Every id by row. The list is made once and shared (by the index lists
    // read from the cache and by the tables); it stays as it is when the
    // rows change later, and a new one is made for the new rows.
    QStringList ids() const { return *shared_ids(); }
    std::shared_ptr<const QStringList> shared_ids() const;

    const StringPool &pool() const { return pool_; }

    // Building. Rows may be added in any order; finish() sorts them by id and
    // builds the look-up, which is missing until then. Adding an id again
    // replaces its earlier row.
    void reset(int columns);
    void add_row(const QString &id, const QStringList &values);
    void add_row_refs(StrRef id, const std::vector<StrRef> &values);
    StringPool &pool_for_building() { return pool_; }
    void finish();
    // All rows at once, for a builder that has sorted them itself: `ids` in
    // ascending code-point order without repeats, `cells` row after row.
    // Builds the look-up; needs no finish().
    void set_sorted_rows(std::vector<StrRef> ids, std::vector<StrRef> cells);
    // Whether the ids ascend in code-point order, each once: the order the
    // look-up, the sort by id and the id sets rely on.
    bool in_id_order() const;

    // Changes after loading (translation reload, row and column deletion).
    void set_value(int row, int col, const QString &value);
    void append_column(const QString &value_for_all);
    void remove_column(int col);
    void remove_rows(const QSet<QString> &ids);

private:
    std::size_t cell(int row, int col) const { return static_cast<std::size_t>(row) * columns_ + col; }
    // After any change of the rows: the look-up, and a new shared id list
    // when one is asked for.
    void rebuild_lookup();

    StringPool pool_;
    int columns_ = 0;
    std::vector<StrRef> ids_;
    std::vector<StrRef> cells_;
    RowLookup row_of_;
    mutable std::shared_ptr<const QStringList> shared_ids_;
};

} // namespace vexa
