#pragma once

#include "core/list_kind.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vexa {

// What "清空游戏列表数据" did: the caches it deleted and those it could not.
struct ClearedData
{
    QStringList deleted;
    QStringList failed;
    // The data cache itself is gone: the program must end so that the next
    // start builds it again.
    bool data_cache_deleted = false;
};

// Deletes the data cache and the availability cache of the list kind, each
// when it exists as a regular file, so that the next start builds the list
// again. `remove` deletes one file (false when it could not).
ClearedData clear_game_list_data(ListKind kind,
                                 const std::function<bool(const QString &)> &remove = {});

// The message that reports it: the deleted files, then those that could
// not be deleted; empty when there was nothing to delete.
QString cleared_data_message(const ClearedData &cleared);

} // namespace vexa
