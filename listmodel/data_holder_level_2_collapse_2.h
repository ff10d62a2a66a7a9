#pragma once

#include "listmodel/data_holder_level_2_collapse.h"

namespace vexa {

// Adds what reaches the hidden clones of closed parents: the search looks
// at them too, "all ids" holds them, and the selection can collect those of
// one parent or of a range of rows.
class Data_Holder_level_2_collapse_2 : public Data_Holder_level_2_collapse
{
public:
    using Data_Holder_level_2_collapse::Data_Holder_level_2_collapse;

    // Every id of the current mode, hidden clones included (no order).
    QStringList get_current_list_all_id() const override;
    // The clones of a closed parent that are hidden in the current mode;
    // empty for an open parent or anything else.
    QStringList get_this_item_s_children(const QString &id) const;
    // The hidden clones of all these ids.
    QSet<QString> get_hide_children(const QStringList &ids) const;

protected:
    std::vector<int> rows_to_search() const override { return rows_in_mode(false); }
};

} // namespace vexa
