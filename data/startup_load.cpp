#include "data/startup_load.h"

#include "core/global_static.h"
#include "core/global_static_filepath.h"
#include "data/data_cache.h"
#include "data/hide_lists.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vexa {

namespace {

// The ids of a child category; null when the category, the child or its
// list is missing or empty.
const IdList *child_ids(const InternalIndex &index, const QString &category, const QString &child)
{
    const auto it = index.constFind(category);
    if (it == index.constEnd() || !it->children)
        return nullptr;
    const auto list = it->children->constFind(child);
    return list == it->children->constEnd() || list->isEmpty() ? nullptr : &*list;
}

} // namespace

void install_data_set(GlobalVariable &gv, std::unique_ptr<AllData> data)
{
    gv.all_data = std::move(data);
    const AllData &all = *gv.all_data;
    gv.mame_version = all.mame_version;
    gv.columns_index.clear();
    for (int i = 0; i < all.columns.size(); ++i)
        gv.columns_index.insert(all.columns.at(i), i);
    const int icon = all.columns.indexOf(icon_column_name(gv.gamelist_type));
    gv.icon_column_index = icon >= 0 ? std::optional<int>(icon) : std::nullopt;
    gv.search_columns_set = QSet<QString>(all.columns.begin(), all.columns.end());
    gv.search_columns_set.insert(QStringLiteral("#id"));

    // Machines with one raster screen keep their pictures' shape; the other
    // list kinds keep it for every entry. An empty category narrows nothing.
    const IdList *one_screen = nullptr;
    const IdList *raster = nullptr;
    if (gv.gamelist_type == ListKind::Mame) {
        one_screen = child_ids(all.internal_index, QStringLiteral("display number"), QStringLiteral("1"));
        raster = child_ids(all.internal_index, QStringLiteral("display type"), QStringLiteral("raster"));
    }
    QSet<QString> keep;
    const IdList::Table *rows = all.machine_dict.shared_ids().get();
    if (!one_screen && !raster) {
        keep = all.set_data.all_set;
    } else if (one_screen && raster && one_screen->table() == rows && raster->table() == rows) {
        // Both lists name rows of the data set: mark one list's rows and
        // walk the other, without hashing an id to find another.
        std::vector<char> is_raster(static_cast<std::size_t>(rows->size()), 0);
        for (const std::uint32_t row : raster->positions())
            is_raster[row] = 1;
        keep.reserve(one_screen->size());
        for (const std::uint32_t row : one_screen->positions()) {
            const QString &id = rows->at(row);
            if (is_raster[row] && all.set_data.all_set.contains(id))
                keep.insert(id);
        }
    } else {
        // Walk one list and test the others, rather than copying the whole
        // set and cutting it down twice.
        const IdList &walked = one_screen ? *one_screen : *raster;
        const bool both = one_screen && raster;
        const QSet<QString> also = both ? QSet<QString>(raster->begin(), raster->end()) : QSet<QString>();
        keep.reserve(walked.size());
        for (const QString &id : walked)
            if (all.set_data.all_set.contains(id) && (!both || also.contains(id)))
                keep.insert(id);
    }
    gv.set_extra_image_keep_aspect_ratio = std::move(keep);
}

QSet<QString> ids_not_in(const QSet<QString> &all_ids, const QSet<QString> &taken)
{
    // Before the first scan nothing is available: the whole set is shared,
    // not copied id by id (132,534 ids for the software lists).
    if (taken.isEmpty())
        return all_ids;
    QSet<QString> rest;
    rest.reserve(std::max<qsizetype>(0, all_ids.size() - taken.size()));
    for (const QString &id : all_ids)
        if (!taken.contains(id))
            rest.insert(id);
    return rest;
}

QSet<QString> ids_of_internal_categories(const InternalIndex &index, const QStringList &keys)
{
    QSet<QString> ids;
    for (const QString &key : keys) {
        const auto it = index.constFind(key);
        if (it == index.constEnd())
            continue;
        for (const QString &id : it->gamelist)
            ids.insert(id);
    }
    return ids;
}

void load_availability_and_hide_lists(GlobalVariable &gv)
{
    const ListKind kind = gv.gamelist_type;
    const QSet<QString> &all_ids = gv.all_data->set_data.all_set;

    gv.available_set = read_available_cache(filepath::cache_available(kind)).value_or(QSet<QString>());
    gv.available_hide_set = read_hide_list(filepath::hide_list(kind), all_ids);
    if (kind == ListKind::Mame)
        gv.available_filter_set = ids_of_internal_categories(
            gv.all_data->internal_index, gv.user_configure_data.items(QStringLiteral("filter")));

    gv.unavailable_set = ids_not_in(all_ids, gv.available_set);

    gv.all_hide_list = read_hide_list(filepath::hide_list_all(kind), all_ids);
    gv.filter_set.unite(gv.all_hide_list);
}

} // namespace vexa
