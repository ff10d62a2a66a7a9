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
    const auto clones = std::count(clone_row.cbegin(), clone_row.cend(), true);
    sets.all_set.clear();
    sets.parent_set.clear();
    if (dict.empty())
        return;
    sets.all_set.reserve(dict.size());
    sets.parent_set.reserve(std::max<qsizetype>(0, dict.size() - clones));
    // The ids of a loaded cache share one buffer.
    TextCopies copy(dict.id(0), 2 * static_cast<std::size_t>(dict.size()) - static_cast<std::size_t>(clones));
    for (int r = 0; r < dict.size(); ++r) {
        const QString &id = dict.id(r);
        sets.all_set.insert(copy(id));
        if (!clone_row[static_cast<std::size_t>(r)])
            sets.parent_set.insert(copy(id));
    }
}

} // namespace vexa
