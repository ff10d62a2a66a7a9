#pragma once

#include "listmodel/data_holder_level_2_3.h"

namespace vexa {

// The list behind the collapsible table: grouped as in the two-level list,
// but a parent's clones are shown only while the parent is open. Each mode
// has its own set of open parents; choosing a category, searching and
// hiding the table keep them, so a parent once opened shows open wherever
// it appears with clones, until "close all".
//
// Hidden clones still belong to the list: they are counted, and the next
// layer searches and selects them.
class Data_Holder_level_2_collapse : public Data_Holder_level_2_3
{
public:
    using Data_Holder_level_2_3::Data_Holder_level_2_3;

    // Shown rows plus hidden clones.
    int get_current_gamelist_number() const override;

    const QSet<QString> &items_opened() const { return items_opened_; }
    const QSet<QString> &items_opened_for_search() const { return items_opened_for_search_; }
    bool is_opened(const QString &id) const { return opened(flag_search).contains(id); }
    void items_opened_close_all();

    // Opens the parent shown at `row` (which must show `id`): its clones in
    // the list come right after it, in the order of the current sort.
    // Nothing when the row does not show a parent with clones in the list,
    // or when they are already there.
    void insert_item_s_children(int row, const QString &id);
    // The same at the id's first row in the shown list.
    void insert_item_s_children_by_parent_item_id(const QString &id);
    // Closes the parent shown at `row`: its clones leave the shown list.
    void delete_item_s_children(int row, const QString &id);

    // The shown list of the current mode holds this row with this id.
    bool row_shows(int row, const QString &id) const;
    // The parent of a clone, or empty.
    QString parent_of(const QString &id) const;
    // How many of the parent's clones sit under it in the current mode.
    int children_count(const QString &id) const;

protected:
    bool expands(bool search, int parent_row) const override;
    QSet<QString> &opened(bool search) { return search ? items_opened_for_search_ : items_opened_; }
    const QSet<QString> &opened(bool search) const { return search ? items_opened_for_search_ : items_opened_; }

private:
    QSet<QString> items_opened_;
    QSet<QString> items_opened_for_search_;
};

} // namespace vexa
