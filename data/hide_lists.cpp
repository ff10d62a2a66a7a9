/*
 * Reads a hide list line by line and collects the ids that the data set knows in a set, so
 * repeated lines count once.
 */
#include "data/hide_lists.h"

#include "core/text_decode.h"

namespace vexa {

QSet<QString> read_hide_list(const QString &path, const QSet<QString> &all_ids)
{
    QSet<QString> ids;
    QByteArray bytes;
    if (!read_whole_file(path, bytes))
        return ids;
    for (const QString &line : split_lines(decode_utf8_backslash(bytes))) {
        const QString id = line.trimmed().toLower();
        if (!id.isEmpty() && all_ids.contains(id))
            ids.insert(id);
    }
    return ids;
}

} // namespace vexa
