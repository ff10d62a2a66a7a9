/*
 * Gathers the targets of the four add functions into one list and finds one by name.
 */
#include "fuzz/entries/fuzz_targets.h"

namespace vexa::fuzz {

const std::vector<FuzzTarget> &fuzz_targets()
{
    // Built once, on the first call, so pointers from find_fuzz_target() stay valid afterwards.
    static const std::vector<FuzzTarget> targets = [] {
        std::vector<FuzzTarget> all;
        add_core_targets(all);
        add_data_targets(all);
        add_launch_targets(all);
        add_extra_targets(all);
        return all;
    }();
    return targets;
}

const FuzzTarget *find_fuzz_target(const QString &name)
{
    for (const FuzzTarget &target : fuzz_targets())
        if (name == QLatin1String(target.name))
            return &target;
    return nullptr;
}

} // namespace vexa::fuzz
