#include "data/all_data.h"

#include <algorithm>

namespace vexa {

void complete_sets(AllData &data)
{
    SetData &sets = data.set_data;
    sets.all_set.clear();
    sets.parent_set.clear();
    sets.all_set.reserve(data.machine_dict.size());
    sets.parent_set.reserve(std::max<qsizetype>(0, data.machine_dict.size() - sets.clone_set.size()));
    for (int r = 0; r < data.machine_dict.size(); ++r) {
        const QString &id = data.machine_dict.id(r);
        sets.all_set.insert(id);
        if (!sets.clone_set.contains(id))
            sets.parent_set.insert(id);
    }
}

} // namespace vexa
