/*
 * Splits a list into top rows and clones whose parent is in the same list, then shows both as one
 * flat sequence with clones directly after their parent where expands() allows it. ensure_family
 * derives row-based family tables from the data set when a list is first grouped, group_rows gives
 * listed rows a place, and func_for_sort_the_list orders them and writes the shown list. The base
 * and search lists each have a Grouping but share the clone lists. Grouping must come before
 * sorting, because the sort reads its rows from the Grouping and not from the list shown before.
 */
#include "listmodel/data_holder_level_2.h"

#include <algorithm>

namespace vexa {

namespace {

// Lets clone_rows return a reference even when a row has no clones.
const std::vector<int> no_rows;

} // namespace

// The tables below are indexed by row of the previous data set, so they are dropped together.
// Resetting family_ready_ makes the next group_rows rebuild them; left true, it would index the
// emptied vectors.
void Data_Holder_level_2::feed_data(const AllData *data, const ExternalIndex *external_index)
{
    Data_Holder_3::feed_data(data, external_index);
    grouping_ = Grouping();
    grouping_for_search_ = Grouping();
    family_ready_ = false;
    is_parent_.clear();
    is_clone_.clear();
    parent_row_.clear();
    clone_list_of_.clear();
    clone_lists_.clear();
}

void Data_Holder_level_2::ensure_family()
{
    if (family_ready_ || !machine_dict)
        return;
    family_ready_ = true;
    const std::size_t n = static_cast<std::size_t>(machine_dict->size());
    is_parent_.assign(n, 0);
    is_clone_.assign(n, 0);
    // In parent_row_ and clone_list_of_, -1 means no parent and no clone list.
    parent_row_.assign(n, -1);
    clone_list_of_.assign(n, -1);
    clone_lists_.clear();
    for (const QString &id : *parent_set)
        if (const int row = machine_dict->row_of(id); row != MachineDict::npos)
            is_parent_[static_cast<std::size_t>(row)] = 1;
    for (const QString &id : *clone_set)
        if (const int row = machine_dict->row_of(id); row != MachineDict::npos)
            is_clone_[static_cast<std::size_t>(row)] = 1;
    // Parents and their clones come from one map, so a clone grouped under
    // a parent is always in that parent's clone list. A clone listed under
    // two parents stays with the first.
    for (auto it = parent_to_clone->constBegin(); it != parent_to_clone->constEnd(); ++it) {
        const int parent = machine_dict->row_of(it.key());
        if (parent == MachineDict::npos)
            continue;
        std::vector<int> clones;
        for (const QString &id : it.value()) {
            // The last test also drops an id repeated within one parent's list, since its first
            // occurrence has already set parent_row_.
            const int clone = machine_dict->row_of(id);
            if (clone == MachineDict::npos || clone == parent || parent_row_[static_cast<std::size_t>(clone)] >= 0)
                continue;
            parent_row_[static_cast<std::size_t>(clone)] = parent;
            clones.push_back(clone);
        }
        if (clones.empty())
            continue;
        // Holds an index into clone_lists_, so only parents with at least one known clone cost a
        // vector.
        int &slot = clone_list_of_[static_cast<std::size_t>(parent)];
        if (slot < 0) {
            slot = static_cast<int>(clone_lists_.size());
            clone_lists_.emplace_back();
        }
        std::vector<int> &list = clone_lists_[static_cast<std::size_t>(slot)];
        list.insert(list.end(), clones.begin(), clones.end());
    }
}

// The family tables stay, because they describe the data set and not the lists.
void Data_Holder_level_2::clear()
{
    Data_Holder_3::clear();
    grouping_ = Grouping();
    grouping_for_search_ = Grouping();
}

// With from_index the ids become the base list and search mode ends; otherwise they regroup
// whichever list is shown and the mode stays.
void Data_Holder_level_2::generate_new_list_by_id(const QStringList &ids, bool from_index)
{
    if (from_index) {
        build_base_list(rows_of(ids));
        return;
    }
    group_rows(flag_search, rows_of(ids));
}

void Data_Holder_level_2::build_base_list(std::vector<int> rows)
{
    flag_search = false;
    group_rows(false, rows);
}

Data_Holder_level_2::Place Data_Holder_level_2::place_of(bool search, int row) const
{
    const Grouping &g = grouping(search);
    // An empty place table, as before the first grouping or after clear(), makes every row Absent.
    if (row < 0 || static_cast<std::size_t>(row) >= g.place.size())
        return Absent;
    return static_cast<Place>(g.place[static_cast<std::size_t>(row)]);
}

Data_Holder_level_2::Place Data_Holder_level_2::place_of(bool search, const QString &id) const
{
    return machine_dict ? place_of(search, machine_dict->row_of(id)) : Absent;
}

// Example: parents 2 and 7 with clones 3 (of 2) and 9 (of 5, not in the list) give level_1 2, 7,
// 9, have_parent 3 and with_child 1. In id order with 2 expanded, the list shows 2, 3, 7, 9.
void Data_Holder_level_2::group_rows(bool search, const std::vector<int> &rows)
{
    Grouping &g = grouping(search);
    g.level_1.clear();
    g.have_parent.clear();
    g.with_child = 0;
    if (!machine_dict) {
        g.place.clear();
        set_list(search, {});
        return;
    }
    ensure_family();
    g.place.assign(static_cast<std::size_t>(machine_dict->size()), Absent);

    // A row in both sets counts as a parent; a row in neither is left out.
    std::vector<int> parents;
    std::vector<int> clones;
    for (int row : rows) {
        const std::size_t r = static_cast<std::size_t>(row);
        if (is_parent_[r])
            parents.push_back(row);
        else if (is_clone_[r])
            clones.push_back(row);
    }
    if (parents.empty() || clones.empty()) {
        // One level: nothing to group.
        g.level_1 = parents.empty() ? std::move(clones) : std::move(parents);
        for (int row : g.level_1)
            g.place[static_cast<std::size_t>(row)] = Top;
    } else {
        // Parents are placed before any clone is looked at, because the loop below decides by the
        // parent's place. A parent missing from the list is still Absent, so its clone moves to
        // the top level.
        for (int row : parents)
            g.place[static_cast<std::size_t>(row)] = Top;
        g.level_1 = std::move(parents);
        for (int row : clones) {
            const int parent = parent_row_[static_cast<std::size_t>(row)];
            char *parent_place = parent >= 0 ? &g.place[static_cast<std::size_t>(parent)] : nullptr;
            if (parent_place && (*parent_place == Top || *parent_place == Top_With_Child)) {
                // The change of place happens on the first clone only, so with_child counts
                // parents and not clones.
                if (*parent_place == Top) {
                    *parent_place = Top_With_Child;
                    ++g.with_child;
                }
                g.place[static_cast<std::size_t>(row)] = Under_Parent;
                g.have_parent.push_back(row);
            } else {
                g.place[static_cast<std::size_t>(row)] = Top;
                g.level_1.push_back(row);
            }
        }
    }
    if (!sort_key)
        sort_key = default_sort_key;
    // Sorts the list named by search directly; sort_the_list would pick the list by flag_search
    // instead.
    func_for_sort_the_list(search, *sort_key, sort_reverse);
}

// Includes clones hidden under collapsed parents, so the result can be longer than the shown list,
// and it is not in display order.
std::vector<int> Data_Holder_level_2::rows_in_mode(bool search) const
{
    const Grouping &g = grouping(search);
    std::vector<int> rows;
    rows.reserve(g.level_1.size() + g.have_parent.size());
    rows.insert(rows.end(), g.level_1.begin(), g.level_1.end());
    rows.insert(rows.end(), g.have_parent.begin(), g.have_parent.end());
    return rows;
}

const std::vector<int> &Data_Holder_level_2::clone_rows(int parent_row) const
{
    if (parent_row < 0 || static_cast<std::size_t>(parent_row) >= clone_list_of_.size())
        return no_rows;
    const int slot = clone_list_of_[static_cast<std::size_t>(parent_row)];
    return slot < 0 ? no_rows : clone_lists_[static_cast<std::size_t>(slot)];
}

int Data_Holder_level_2::parent_row_of(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= parent_row_.size())
        return -1;
    return parent_row_[static_cast<std::size_t>(row)];
}

// The clone list covers the whole data set; the place test narrows it to this mode. Children of a
// collapsed parent are returned too, in the order the last sort of that clone list left, whichever
// mode it ran for.
std::vector<int> Data_Holder_level_2::children_in_mode(bool search, int parent_row) const
{
    std::vector<int> children;
    const Grouping &g = grouping(search);
    for (int clone : clone_rows(parent_row))
        if (g.place[static_cast<std::size_t>(clone)] == Under_Parent)
            children.push_back(clone);
    return children;
}

// Each parent given must have a clone list, since its slot is used as an index without a test for
// -1.
void Data_Holder_level_2::sort_clone_lists(const std::vector<int> &parent_rows, const QString &key, bool reverse)
{
    // One ranking for all the clones involved, then a small stable sort per
    // parent; the clone lists keep the result, so equal keys stay in the
    // order the previous sort left them in.
    std::vector<int> all;
    for (int parent : parent_rows) {
        const std::vector<int> &clones = clone_rows(parent);
        all.insert(all.end(), clones.begin(), clones.end());
    }
    if (all.empty())
        return;
    const std::vector<int> ranks = ranks_for(all, key);
    // Runs through ranks across all parents, so this loop must visit parents and clones in the
    // order that filled all. With clone lists of 2 and 3 rows, the second parent reads ranks 2 to
    // 4.
    std::size_t at = 0;
    std::vector<std::pair<int, int>> keyed;
    for (int parent : parent_rows) {
        std::vector<int> &clones = clone_lists_[static_cast<std::size_t>(clone_list_of_[static_cast<std::size_t>(parent)])];
        keyed.clear();
        for (int clone : clones)
            keyed.emplace_back(ranks[at++], clone);
        // Descending compares with > instead of reversing an ascending result, which would also
        // turn equal keys around.
        if (reverse)
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        else
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (std::size_t i = 0; i < clones.size(); ++i)
            clones[i] = keyed[i].second;
    }
}

void Data_Holder_level_2::func_for_sort_the_list(bool search, const QString &key, bool reverse)
{
    Grouping &g = grouping(search);
    g.level_1 = sorted_rows(g.level_1, key, reverse);
    // Without grouped clones the top rows are the whole list.
    if (g.have_parent.empty()) {
        set_list(search, g.level_1);
        return;
    }
    // A single clone needs no ordering, and collapsed parents are skipped because their clones are
    // not drawn. The size test also guarantees the clone list that sort_clone_lists relies on.
    std::vector<int> expanded;
    for (int row : g.level_1)
        if (g.place[static_cast<std::size_t>(row)] == Top_With_Child && clone_rows(row).size() > 1
            && expands(search, row))
            expanded.push_back(row);
    sort_clone_lists(expanded, key, reverse);

    std::vector<int> shown;
    shown.reserve(g.level_1.size() + g.have_parent.size());
    for (int row : g.level_1) {
        shown.push_back(row);
        if (g.place[static_cast<std::size_t>(row)] != Top_With_Child || !expands(search, row))
            continue;
        // Clones that are filtered out or not in this mode are in the clone list as well, so only
        // those placed under the parent are shown.
        for (int clone : clone_rows(row))
            if (g.place[static_cast<std::size_t>(clone)] == Under_Parent)
                shown.push_back(clone);
    }
    set_list(search, std::move(shown));
}

// True also for a clone hidden under a collapsed parent, since places do not depend on expansion.
bool Data_Holder_level_2::is_item_in_current_list(const QString &id) const
{
    return place_of(flag_search, id) != Absent;
}

bool Data_Holder_level_2::is_top_level(const QString &id) const
{
    const Place place = place_of(flag_search, id);
    return place == Top || place == Top_With_Child;
}

QSet<QString> Data_Holder_level_2::ids_of_rows(const std::vector<int> &rows) const
{
    QSet<QString> ids;
    ids.reserve(static_cast<qsizetype>(rows.size()));
    for (int row : rows)
        ids.insert(id_of_row(row));
    return ids;
}

QSet<QString> Data_Holder_level_2::items_in_level_1() const
{
    return ids_of_rows(grouping(flag_search).level_1);
}

QSet<QString> Data_Holder_level_2::items_have_child() const
{
    QSet<QString> ids;
    const Grouping &g = grouping(flag_search);
    for (int row : g.level_1)
        if (g.place[static_cast<std::size_t>(row)] == Top_With_Child)
            ids.insert(id_of_row(row));
    return ids;
}

QSet<QString> Data_Holder_level_2::items_have_parent() const
{
    return ids_of_rows(grouping(flag_search).have_parent);
}

// Counts clones in the data set's own map, so neither the shown list nor the filter affects the
// answer.
QSet<QString> Data_Holder_level_2::get_parent_have_more_than_1_children() const
{
    QSet<QString> ids;
    if (!parent_to_clone)
        return ids;
    for (auto it = parent_to_clone->constBegin(); it != parent_to_clone->constEnd(); ++it)
        if (it.value().size() > 1)
            ids.insert(it.key());
    return ids;
}

std::size_t Data_Holder_level_2::memory_bytes() const
{
    std::size_t bytes = Data_Holder_3::memory_bytes();
    for (const Grouping *g : {&grouping_, &grouping_for_search_})
        bytes += (g->level_1.capacity() + g->have_parent.capacity()) * sizeof(int) + g->place.capacity();
    bytes += is_parent_.capacity() + is_clone_.capacity()
             + (parent_row_.capacity() + clone_list_of_.capacity()) * sizeof(int);
    for (const std::vector<int> &list : clone_lists_)
        bytes += sizeof(list) + list.capacity() * sizeof(int);
    return bytes;
}

} // namespace vexa
