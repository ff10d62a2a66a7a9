#pragma once

#include "core/global_variable.h"

#include <QStringList>

#include <optional>

namespace vexa {

enum class DeleteRowsOutcome {
    Nothing,           // no shown table, nothing listed or nothing to delete
    DataSetSaved,      // the smaller data set is in the cache: end the process
    DataCacheDeleted,  // every row went: end the process, the next start rebuilds
    Failed,            // the cache could not be written or deleted: keep running
};

// Slims the data set to what the user wants: with `reverse` false the
// listed ids go, with `reverse` true everything else goes. The new data set
// is built aside and written to the cache; the one in memory is never
// changed, so a failed save leaves both the running program and the old
// cache as they were. Ending the process is the caller's part.
DeleteRowsOutcome delete_current_rows_in_game_list(GlobalVariable &gv, const std::optional<QStringList> &current_ids,
                                                   bool reverse, const QString &cache_path);

// The data set without the given rows, with sets, relations, software lists
// and index cut to what remains (emptied index entries removed).
AllData data_set_without(const AllData &data, const QSet<QString> &doomed);

} // namespace vexa
