#include "data/all_data.h"

#include <algorithm>
#include <vector>

namespace vexa {

void complete_sets(AllData &data)
{
    SetData &sets = data.set_data;
    sets.all_set.clear();
    sets.parent_set.clear();
    sets.all_set.reserve(data.machine_dict.size());
    sets.parent_set.reserve(std::max<qsizetype>(0, data.machine_dict.size() - sets.clone_set.size()));
    // The clones are marked by row (a clone that is not listed has none),
    // so each id is hashed for the sets it goes in and not once more to ask
    // the clone set about it.
    const MachineDict &dict = data.machine_dict;
    std::vector<bool> clone_row(static_cast<std::size_t>(dict.size()), false);
    for (const QString &id : std::as_const(sets.clone_set)) {
        const int row = dict.row_of(id);
        if (row != MachineDict::npos)
            clone_row[static_cast<std::size_t>(row)] = true;
    }
    for (int r = 0; r < dict.size(); ++r) {
        const QString &id = dict.id(r);
        sets.all_set.insert(id);
        if (!clone_row[static_cast<std::size_t>(r)])
            sets.parent_set.insert(id);
    }
}

} // namespace vexa
