/*
 * Moves a loaded data set into the shared GlobalVariable and derives from it the look-ups and id
 * sets that depend on the list kind. install_data_set has to run first, because
 * load_availability_and_hide_lists reads the ids and the internal index through all_data. Both
 * take the kind from gv.gamelist_type, so that must be set before either call.
 */
#include "core/startup_load.h"

#include "core/global_static.h"
#include "core/global_static_filepath.h"
#include "data/data_cache.h"
#include "data/hide_lists.h"

namespace vexa {

namespace {

QSet<QString> child_ids(const InternalIndex &index, const QString &category, const QString &child)
{
    // A missing category or one without children gives an empty set, which install_data_set takes
    // as no restriction.
    const auto it = index.constFind(category);
    if (it == index.constEnd() || !it->children)
        return {};
    const QStringList ids = it->children->value(child);
    return QSet<QString>(ids.begin(), ids.end());
}

} // namespace

void install_data_set(GlobalVariable &gv, std::unique_ptr<AllData> data)
{
    gv.all_data = std::move(data);
    // The argument is empty after the move, so the rest reads the set through its new owner.
    const AllData &all = *gv.all_data;
    gv.mame_version = all.mame_version;
    gv.columns_index.clear();
    for (int i = 0; i < all.columns.size(); ++i)
        gv.columns_index.insert(all.columns.at(i), i);
    // indexOf gives -1 when the list has no such column; that becomes no value, so -1 is not used
    // as an index.
    const int icon = all.columns.indexOf(icon_column_name(gv.gamelist_type));
    gv.icon_column_index = icon >= 0 ? std::optional<int>(icon) : std::nullopt;
    gv.search_columns_set = QSet<QString>(all.columns.begin(), all.columns.end());
    gv.search_columns_set.insert(QStringLiteral("#id"));

    // Machines with one raster screen keep their pictures' shape; the other
    // list kinds keep it for every entry. An empty category narrows nothing.
    QSet<QString> keep = all.set_data.all_set;
    if (gv.gamelist_type == ListKind::Mame) {
        const QSet<QString> one_screen = child_ids(all.internal_index, QStringLiteral("display number"),
                                                   QStringLiteral("1"));
        // With ids a, b and c, one-screen ids a and b, and raster ids b and c, keep ends as b
        // alone.
        if (!one_screen.isEmpty())
            keep.intersect(one_screen);
        const QSet<QString> raster = child_ids(all.internal_index, QStringLiteral("display type"),
                                               QStringLiteral("raster"));
        if (!raster.isEmpty())
            keep.intersect(raster);
    }
    gv.set_extra_image_keep_aspect_ratio = std::move(keep);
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

    // Without a readable cache nothing counts as available, so the loop below puts every id in
    // unavailable_set.
    gv.available_set = read_available_cache(filepath::cache_available(kind)).value_or(QSet<QString>());
    gv.available_hide_set = read_hide_list(filepath::hide_list(kind), all_ids);
    if (kind == ListKind::Mame)
        gv.available_filter_set = ids_of_internal_categories(
            gv.all_data->internal_index, gv.user_configure_data.items(QStringLiteral("filter")));

    gv.unavailable_set.clear();
    for (const QString &id : all_ids)
        if (!gv.available_set.contains(id))
            gv.unavailable_set.insert(id);

    gv.all_hide_list = read_hide_list(filepath::hide_list_all(kind), all_ids);
    // unite adds to the set, so ids already in filter_set stay there.
    gv.filter_set.unite(gv.all_hide_list);
}

} // namespace vexa
