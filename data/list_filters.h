#pragma once

#include "core/list_kind.h"
#include "data/all_data.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vexa {

// The filter over all lists: the kinds of entries the user does not want
// to see anywhere (parents, clones, BIOS sets, a driver status, ...).

// The keys worth offering for this data set, in the order they are shown:
// "parent" and "clone", then the categories that hold entries.
QStringList global_filter_offered_keys(const AllData &data, ListKind kind);

// The ids that no list shows: those of every key, plus the ids of the
// hide-everywhere list.
QSet<QString> global_filter_set(const QSet<QString> &keys, const AllData &data, const QSet<QString> &all_hide_list);

// The filter of the available list (machine list only): the categories
// whose entries the available list leaves out, whether or not the user
// owns them.
inline const QStringList available_filter_keys = {QStringLiteral("bios"), QStringLiteral("mechanical"),
                                                  QStringLiteral("device"), QStringLiteral("chd"),
                                                  QStringLiteral("softwarelist")};

// The keys of available_filter_keys whose category holds entries.
QStringList available_filter_offered_keys(const AllData &data);

// The configured keys after the user's choice: a key with a box is in
// exactly when its box is checked; any other key keeps its state.
QStringList available_filter_after(const QStringList &filter, const QHash<QString, bool> &boxes);

// The ids the available list leaves out: the entries of each configured
// key that is one of available_filter_keys.
QSet<QString> available_filter_set(const QStringList &filter, const AllData &data);

} // namespace vexa
