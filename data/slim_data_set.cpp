/*
 * Lists what may be cut from a data set and builds the cut copy. The data set passed in is left as
 * it was, and names that are not found in it are skipped.
 */
#include "data/slim_data_set.h"

#include "core/text_compare.h"

#include <algorithm>

namespace vexa {

QStringList deletable_internal_categories(const AllData &data)
{
    static const QStringList kept = {QStringLiteral("all_set"), QStringLiteral("clone_set"),
                                     QStringLiteral("parent_set")};
    QStringList keys;
    for (const QString &key : data.internal_index.keys())
        if (!kept.contains(key))
            keys << key;
    std::sort(keys.begin(), keys.end(), code_point_less);
    return keys;
}

AllData data_set_without_categories(const AllData &data, const QStringList &categories)
{
    AllData out = data;
    const QStringList deletable = deletable_internal_categories(data);
    // Checking against the deletable keys keeps the three basic categories even when a caller
    // names one of them.
    for (const QString &key : categories)
        if (deletable.contains(key))
            out.internal_index.remove(key);
    return out;
}

QStringList deletable_columns(const AllData &data)
{
    QStringList columns = data.columns;
    std::sort(columns.begin(), columns.end(), code_point_less);
    return columns;
}

AllData data_set_without_columns(const AllData &data, const QStringList &columns)
{
    AllData out = data;
    // From the right, so the positions still to remove stay valid.
    for (int position = static_cast<int>(out.columns.size()) - 1; position >= 0; --position) {
        if (!columns.contains(out.columns.at(position)))
            continue;
        // The cells and the name at a position go in the same pass, or the names after it would
        // head the wrong cells.
        out.machine_dict.remove_column(position);
        out.columns.removeAt(position);
    }
    return out;
}

} // namespace vexa
