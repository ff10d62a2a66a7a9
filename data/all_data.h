#pragma once

#include "data/id_list.h"
#include "data/index_children.h"
#include "data/machine_dict.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexa {

// A level-1 category of the internal index: its own ids and, for most
// categories, children (child key → ids). The order of ids has no meaning.
struct IndexEntry
{
    IdList gamelist;
    std::optional<IndexChildren> children;

    bool operator==(const IndexEntry &) const = default;
};

using InternalIndex = QMap<QString, IndexEntry>;

struct SetData
{
    QSet<QString> all_set;
    QSet<QString> parent_set;
    QSet<QString> clone_set;

    bool operator==(const SetData &) const = default;
};

struct DictData
{
    QHash<QString, QString> clone_to_parent;
    // Clones of each parent, in document order.
    QHash<QString, QStringList> parent_to_clone;
    // Software lists only: list name → its ids.
    QMap<QString, QSet<QString>> xml;

    bool operator==(const DictData &) const = default;
};

// The whole data set as built from MAME's lists and kept in the data cache.
// (The software-list map is held once, in dict_data.)
struct AllData
{
    QString mame_version;
    QStringList columns;
    MachineDict machine_dict;
    SetData set_data;
    DictData dict_data;
    InternalIndex internal_index;

    int column_index(const QString &name) const { return columns.indexOf(name); }
};

// Builds parent_set and all_set from the rows and the clone set, so every
// builder keeps the invariants the same way. Needs the rows' look-up (after
// MachineDict::finish() or set_sorted_rows()).
void complete_sets(AllData &data);
// The same with the clones given by row (`clone_row[r]` for row r), for a
// reader that makes the clone set itself meanwhile; clone_set is left alone.
void complete_sets_by_row(AllData &data, const std::vector<bool> &clone_row);

} // namespace vexa
