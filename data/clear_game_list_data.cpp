/*
 * Removes the two cache files of one list kind and words the outcome for the user.
 * clear_game_list_data() sorts each path into deleted or failed, and cleared_data_message() prints
 * those two lists.
 */
#include "data/clear_game_list_data.h"

#include "core/global_static_filepath.h"
#include "core/translation_ui.h"

#include <QFile>
#include <QFileInfo>

namespace vexa {

ClearedData clear_game_list_data(ListKind kind, const std::function<bool(const QString &)> &remove)
{
    ClearedData cleared;
    const QString data_cache = filepath::cache_data(kind);
    for (const QString &path : {data_cache, filepath::cache_available(kind)}) {
        // A cache that is not there is no failure, so it goes into neither list.
        if (!QFileInfo(path).isFile())
            continue;
        // An empty `remove` tests false, which selects QFile::remove.
        const bool removed = remove ? remove(path) : QFile::remove(path);
        (removed ? cleared.deleted : cleared.failed).append(path);
        if (removed && path == data_cache)
            cleared.data_cache_deleted = true;
    }
    return cleared;
}

QString cleared_data_message(const ClearedData &cleared)
{
    QString text;
    if (!cleared.deleted.isEmpty()) {
        text += translation(QStringLiteral("已删除的文件：")) + QLatin1Char('\n');
        for (const QString &path : cleared.deleted)
            text += path + QLatin1Char('\n');
    }
    if (!cleared.failed.isEmpty()) {
        // The leading line break sets this part apart from the deleted files; with none deleted,
        // the message starts with a blank line.
        text += QLatin1Char('\n') + translation(QStringLiteral("未能删除的文件（可以尝试手动删除）：")) + QLatin1Char('\n');
        for (const QString &path : cleared.failed)
            text += path + QLatin1Char('\n');
    }
    return text;
}

} // namespace vexa
