#include "data/all_data.h"

#include "data/text_copies.h"

#include <algorithm>
#include <vector>

namespace vexa {

void complete_sets(AllData &data)
{
    // The clones are marked by row (a clone that is not listed has none),
    // so each id is hashed for the sets it goes in and not once more to ask
    // the clone set about it.
    const MachineDict &dict = data.machine_dict;
    std::vector<bool> clone_row(static_cast<std::size_t>(dict.size()), false);
    for (const QString &id : std::as_const(data.set_data.clone_set)) {
        const int row = dict.row_of(id);
        if (row != MachineDict::npos)
            clone_row[static_cast<std::size_t>(row)] = true;
    }
    complete_sets_by_row(data, clone_row);
}

void complete_sets_by_row(AllData &data, const std::vector<bool> &clone_row)
{
    SetData &sets = data.set_data;
    const MachineDict &dict = data.machine_dict;
    sets.all_set.clear();
    sets.parent_set.clear();
    if (dict.empty())
        return;
    sets.all_set.reserve(dict.size());
    // The ids of a loaded cache share one buffer.
    TextCopies copy(dict.id(0), static_cast<std::size_t>(dict.size()));
    for (int r = 0; r < dict.size(); ++r)
        sets.all_set.insert(copy(dict.id(r)));
    // Most rows are parents: a copy of the whole set, which copies the table
    // as it is, less the clones costs less than hashing the parents again.
    sets.parent_set = sets.all_set;
    for (int r = 0; r < dict.size(); ++r)
        if (clone_row[static_cast<std::size_t>(r)])
            sets.parent_set.remove(dict.id(r));
}

} // namespace vexa
