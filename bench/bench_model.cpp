// vexa_bench model CACHE: the list model's sorts, searches and removal over
// a whole data set.

#include "bench/bench_model.h"

#include "bench/bench_grouped_model.h"
#include "bench/bench_util.h"
#include "core/global_variable.h"
#include "data/data_cache.h"
#include "data/startup_load.h"
#include "listmodel/data_holder_3.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

namespace vexa::bench {

namespace {

// Resident memory now, in MiB (Linux; 0 elsewhere).
double current_rss_mb()
{
    // The second field is the number of resident pages, taken as 4096 bytes each: 51200 pages give
    // 200 MiB.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

} // namespace

int bench_model(const QString &cache_path, const QString &dump_grouped)
{
    std::optional<AllData> loaded = read_data_cache(cache_path);
    if (!loaded)
        return 1;
    GlobalVariable gv;
    // Must be read before the data set is moved into the shared state on the next line.
    gv.gamelist_type = loaded->columns.contains(QStringLiteral("publisher")) ? ListKind::SoftwareList : ListKind::Mame;
    install_data_set(gv, std::make_unique<AllData>(std::move(*loaded)));
    // A data set without this category gives an empty list, and the benches then run over no
    // entries.
    const QStringList all_ids = gv.all_data->internal_index.value(QStringLiteral("all_set")).gamelist;
    const QString maker = gv.columns_index.contains(QStringLiteral("manufacturer")) ? QStringLiteral("manufacturer")
                                                                                     : QStringLiteral("publisher");
    print_value("entries", gv.all_data->machine_dict.size());

    // Taken with the data set already in memory, so the growth printed at the end is what came
    // with the model and its operations.
    const double rss_before = current_rss_mb();
    Data_Holder_3 holder(gv);
    holder.feed_data(gv.all_data.get());

    bool reverse = false;
    const auto flip = [&reverse] { reverse = !reverse; };
    const auto nothing = [] {};
    // The sort key is cleared beforehand, so the timed build has no order to keep.
    measure("build_all", [&] { holder.set_the_sort_key_and_reverse(std::nullopt, false); },
            [&] { holder.generate_new_list_by_id(all_ids); });
    // The first sort by a column ranks its distinct texts; later sorts reuse that.
    measure("sort_description_first", nothing, [&] { holder.sort_the_list(QStringLiteral("description")); }, 1);
    measure("sort_description", flip, [&] { holder.sort_the_list(QStringLiteral("description"), reverse); });
    // One sample holds both sorts, so the figure is their sum.
    measure("sort_year_then_manufacturer", flip, [&] {
        holder.sort_the_list(QStringLiteral("year"), reverse);
        holder.sort_the_list(maker, reverse);
    });
    // The locale is on for the two translation measurements only.
    gv.flag_setlocale_LC_COLLATE = true;
    gv.user_configure_data.set(QStringLiteral("locale_name"), ConfigValue::text(QStringLiteral("zh_CN.UTF-8")));
    measure("sort_translation_locale_first", nothing, [&] { holder.sort_the_list(QStringLiteral("translation")); }, 1);
    measure("sort_translation_locale", flip, [&] { holder.sort_the_list(QStringLiteral("translation"), reverse); });
    gv.flag_setlocale_LC_COLLATE = false;
    // The searches start from a list ordered by id, not by the locale's order.
    holder.sort_the_list(QStringLiteral("#id"));

    measure("search_plain", nothing, [&] { holder.generate_new_list_by_search(QStringLiteral("ma")); });
    print_value("search_plain_hits", holder.get_current_gamelist_number());
    // Matches texts that begin with "s" and end in a digit, such as "sf2" but not "pacman".
    measure("search_regex", nothing,
            [&] { holder.generate_new_list_by_search_regular(QStringLiteral("^s.*[0-9]$")); });
    print_value("search_regex_hits", holder.get_current_gamelist_number());

    QSet<QString> doomed;
    // Every seventh id, so the removals are spread over the list. Reaching 1000 takes at least
    // 6994 ids, as the last one is at index 999 * 7 = 6993; 700 ids give 100.
    for (int i = 0; i < all_ids.size() && doomed.size() < 1000; i += 7)
        doomed.insert(all_ids.at(i));
    // The empty search fills the current list again before the removal; otherwise a later sample
    // would find the ids already gone.
    measure("delete_1000", [&] { holder.generate_new_list_by_search(QString()); },
            [&] { holder.func_for_delete_items_from_current_list(doomed); });

    // A full list in both modes, sorted by a text column.
    holder.generate_new_list_by_id(all_ids);
    holder.sort_the_list(QStringLiteral("description"));
    holder.generate_new_list_by_search(QString());
    print_value("model_memory_mb", holder.memory_bytes() / (1024.0 * 1024.0));
    print_value("model_rss_growth_mb", current_rss_mb() - rss_before);
    // The holder above is still alive here, so its memory stays in use during the grouped benches.
    return bench_grouped_model(gv, all_ids, dump_grouped);
}

} // namespace vexa::bench
