#pragma once

#include "core/read_user_config.h"

#include <QList>
#include <QPointer>

#include <functional>

class QObject;

namespace vexa {

// Values that live in widgets and are written into the configuration just
// before a save, in this order. Widgets register what they hold when they
// are built; a widget that does not exist contributes nothing.
enum class CollectStep {
    WindowSize,       // "size" as width x height
    WindowGeometry,   // "size" with position, and "zoomed"
    Dividers,         // pos1, pos2, pos3
    ColumnWidths,
    ExtraTab,
    ImageZipSwitches,
    TextIndexSwitches,
    Choosers,
    Fonts,
    TableSelection,   // game_be_chosen, gamelist_sorted_by, gamelist_sorted_reverse
    IndexChosen,
};

class ConfigCollectors
{
public:
    using Collect = std::function<void(ConfigRecord &)>;

    // The collector is dropped when `owner` is destroyed; a null owner keeps
    // it for the life of the process.
    void add(CollectStep step, QObject *owner, Collect collect);
    void run(CollectStep step, ConfigRecord &record) const;
    void clear() { entries_.clear(); }

private:
    struct Entry
    {
        CollectStep step;
        bool owned;
        QPointer<QObject> owner;
        Collect collect;
    };
    QList<Entry> entries_;
};

} // namespace vexa
