/*
 * Keeps callbacks tagged with a step and runs those of one step, in the order added, on a record.
 */
#include "core/config_collectors.h"

#include <QObject>

namespace vexa {

void ConfigCollectors::add(CollectStep step, QObject *owner, Collect collect)
{
    entries_.append({step, owner != nullptr, owner, std::move(collect)});
}

void ConfigCollectors::run(CollectStep step, ConfigRecord &record) const
{
    for (const Entry &entry : entries_) {
        // `owned` tells a destroyed owner from one never given.
        if (entry.step != step || (entry.owned && entry.owner.isNull()))
            continue;
        entry.collect(record);
    }
}

} // namespace vexa
