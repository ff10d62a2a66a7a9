#pragma once

#include "listmodel/data_holder_1.h"

#include <functional>

namespace vexa {

// Adds search: plain text and regular expression, always over the base
// list, over the columns named by `search_columns_set`.
class Data_Holder_2 : public Data_Holder_1
{
public:
    using Data_Holder_1::Data_Holder_1;

    // Both enter search mode and show the matches in the remembered order.
    // The regular-expression search returns an error text, and changes
    // nothing, when the expression does not compile; otherwise empty.
    virtual void generate_new_list_by_search(const QString &text);
    virtual QString generate_new_list_by_search_regular(const QString &pattern);

protected:
    // Rows searched over (in their order) for which `matches` is true for
    // the id or a searched cell. Each distinct text is tested once.
    std::vector<int> search_base_rows(const std::function<bool(const QString &)> &matches) const;
    // What a search looks at: the base list (a holder that hides rows of
    // its base list searches those too).
    virtual std::vector<int> rows_to_search() const { return rows_of_mode(false); }
    // Enters search mode with these matches (in base-list order) and sorts.
    virtual void show_search_result(std::vector<int> rows);
    std::vector<int> searched_columns(bool &search_id) const;
};

} // namespace vexa
