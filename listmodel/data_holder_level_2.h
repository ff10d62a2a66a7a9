#pragma once

#include "listmodel/data_holder_3.h"

namespace vexa {

// The list behind the two-level table: clones grouped under their parents.
//
// Each mode (browsing, searching) keeps its ids in three roles: top-level
// rows (every parent in the list, and every clone whose parent is not in
// it), parents that have clones in the list, and clones shown under their
// parent. The shown list is made from these by the sort: the top-level rows
// in key order, each parent followed by its clones in the list, also in key
// order. It always holds every id of the mode, so counts and "all ids" of
// the flat list still hold.
//
// Ids that are neither parent nor clone in the data set never appear.
class Data_Holder_level_2 : public Data_Holder_3
{
public:
    using Data_Holder_3::Data_Holder_3;
    using Data_Holder_3::generate_new_list_by_id;

    void feed_data(const AllData *data, const ExternalIndex *external_index = nullptr) override;
    // Empties both lists and the roles of both modes.
    void clear() override;

    // Groups the ids into the current mode; `from_index` (a category was
    // chosen) leaves search mode first.
    void generate_new_list_by_id(const QStringList &ids, bool from_index);

    // True when the id is in the current mode's list, shown or not.
    bool is_item_in_current_list(const QString &id) const;
    // Its role in the current mode: a top-level row, a parent with clones
    // in the list, a clone under its parent.
    bool is_top_level(const QString &id) const;
    bool has_children(const QString &id) const { return place_of(flag_search, id) == Top_With_Child; }
    bool is_child(const QString &id) const { return place_of(flag_search, id) == Under_Parent; }

    // The roles of the current mode as id sets.
    QSet<QString> items_in_level_1() const;
    QSet<QString> items_have_child() const;
    QSet<QString> items_have_parent() const;

    // Parents with more than one clone in the data set.
    QSet<QString> get_parent_have_more_than_1_children() const;

    std::size_t memory_bytes() const override;

protected:
    enum Place : char { Absent = 0, Top, Top_With_Child, Under_Parent };
    struct Grouping
    {
        std::vector<int> level_1;       // top-level rows, in the order of the last sort
        std::vector<int> have_parent;   // clones under a parent in the list
        std::vector<char> place;        // Place by data-set row (empty: nothing grouped yet)
        int with_child = 0;             // parents with clones in the list
    };
    Grouping &grouping(bool search) { return search ? grouping_for_search_ : grouping_; }
    const Grouping &grouping(bool search) const { return search ? grouping_for_search_ : grouping_; }
    Place place_of(bool search, int row) const;
    Place place_of(bool search, const QString &id) const;
    QSet<QString> ids_of_rows(const std::vector<int> &rows) const;

    void build_base_list(std::vector<int> rows) override;
    // Sorts the mode's top-level rows, then each expanded parent's clones,
    // and lays them out.
    void func_for_sort_the_list(bool search, const QString &key, bool reverse) override;
    // Whether a parent with clones in the list shows them (always, here).
    virtual bool expands(bool, int) const { return true; }

    // Puts these rows (known, unfiltered, each once) into the mode's roles,
    // and sorts that mode.
    void group_rows(bool search, const std::vector<int> &rows);
    // Every id of the mode: top-level rows, then clones under a parent.
    std::vector<int> rows_in_mode(bool search) const;

    // A parent's clones, in the order of the last sort that touched them
    // (the data set's order at first); empty for other rows.
    const std::vector<int> &clone_rows(int parent_row) const;
    // Stable in-place sort of each of these parents' clone lists.
    void sort_clone_lists(const std::vector<int> &parent_rows, const QString &key, bool reverse);
    // Clones of `parent_row` that sit under it in the mode, in clone-list order.
    std::vector<int> children_in_mode(bool search, int parent_row) const;
    // A clone's parent row, or -1.
    int parent_row_of(int row) const;
    int row_of_id(const QString &id) const { return machine_dict ? machine_dict->row_of(id) : MachineDict::npos; }

private:
    void ensure_family();

    Grouping grouping_;
    Grouping grouping_for_search_;

    // Families by data-set row, made on first use (the flat table, shown
    // at start most of the time, never needs them).
    bool family_ready_ = false;
    std::vector<char> is_parent_;
    std::vector<char> is_clone_;
    std::vector<int> parent_row_;        // a clone's parent row, or -1
    std::vector<int> clone_list_of_;     // a parent's index into clone_lists_, or -1
    std::vector<std::vector<int>> clone_lists_;
};

} // namespace vexa
