/*
 * Times the two grouped list models on one loaded data set, then the first sorts that follow the
 * background ranking of texts. Three holders are built in turn from the same shared data: one that
 * shows clones under their parents, one whose parents open and close, and a flat one that takes
 * over the finished ranks. The order matters: the ranking works on the shared state after the
 * locale has been switched on, and that switch stays on until the last sort is done.
 */
#include "bench/bench_grouped_model.h"

#include "bench/bench_util.h"
#include "core/global_variable.h"
#include "listmodel/data_holder_level_2_3.h"
#include "listmodel/data_holder_level_2_collapse_2.h"
#include "listmodel/text_rank_warm_up.h"

#include <QElapsedTimer>
#include <QSaveFile>

#include <cstdio>

namespace vexa::bench {

namespace {

// The two-level list as text: clones (rows under a parent) after a tab.
bool dump_grouped(const Data_Holder_level_2_3 &holder, const QString &path)
{
    QByteArray text;
    for (const QString &id : holder.get_gamelist_to_show()) {
        if (holder.is_child(id))
            text += '\t';
        text += id.toUtf8();
        text += '\n';
    }
    QSaveFile file(path);
    // QSaveFile puts the new file in place only on commit, so a failed write leaves an earlier
    // dump as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The parent with the most clones in the data set.
QString biggest_parent(const AllData &data)
{
    // Equal counts go to the smaller id, so the choice does not hang on the order of iteration. An
    // entry without clones is not taken, as no id sorts below the empty string; with no clones at
    // all the result is empty.
    QString best;
    qsizetype most = 0;
    for (auto it = data.dict_data.parent_to_clone.constBegin(); it != data.dict_data.parent_to_clone.constEnd(); ++it)
        if (it.value().size() > most || (it.value().size() == most && it.key() < best))
            most = it.value().size(), best = it.key();
    return best;
}

} // namespace

int bench_grouped_model(GlobalVariable &gv, const QStringList &all_ids, const QString &dump_path)
{
    const QString description = QStringLiteral("description");
    bool reverse = false;
    const auto flip = [&reverse] { reverse = !reverse; };
    const auto nothing = [] {};

    Data_Holder_level_2_3 grouped(gv);
    grouped.feed_data(gv.all_data.get());
    measure("grouped_build_all", nothing, [&] { grouped.generate_new_list_by_id(all_ids); });
    grouped.sort_the_list(description);   // ranks the column
    measure("grouped_sort_ms", flip, [&] { grouped.sort_the_list(description, reverse); });
    // The flips may have left the list in either direction; this puts back the order the dump is
    // written in.
    grouped.sort_the_list(description);
    if (!dump_path.isEmpty() && !dump_grouped(grouped, dump_path))
        return 1;

    Data_Holder_level_2_collapse_2 collapsible(gv);
    collapsible.feed_data(gv.all_data.get());
    collapsible.generate_new_list_by_id(all_ids);
    collapsible.sort_the_list(description);
    measure("collapsible_search_ms", nothing, [&] { collapsible.generate_new_list_by_search(QStringLiteral("ma")); });
    print_value("collapsible_search_hits", collapsible.get_current_gamelist_number());
    print_value("collapsible_search_rows", collapsible.get_gamelist_to_show().size());
    // Back from the hits to the whole list, since the parent looked up below need not be among the
    // hits for "ma".
    collapsible.set_the_flag_search(false);

    const QString parent = biggest_parent(*gv.all_data);
    print_value("open_parent_id", parent);
    print_value("open_parent_clones", collapsible.children_count(parent));
    int parent_row = -1;
    measure(
        "open_parent_ms",
        [&] {
            // The preparation closes the parent, so the timed call has its rows to insert. The row
            // found here stays right, as the clones stand below it.
            parent_row = static_cast<int>(collapsible.get_gamelist_to_show().indexOf(parent));
            collapsible.delete_item_s_children(parent_row, parent);
        },
        [&] { collapsible.insert_item_s_children(parent_row, parent); });

    // The first sorts after the background ranking, on a holder that has
    // sorted nothing yet and shares the ranks the warm-up made.
    gv.flag_setlocale_LC_COLLATE = true;
    gv.user_configure_data.set(QStringLiteral("locale_name"), ConfigValue::text(QStringLiteral("zh_CN.UTF-8")));
    Text_Rank_Warm_Up &warm_up = Text_Rank_Warm_Up::instance();
    const double cpu_start = cpu_ms();
    QElapsedTimer timer;
    timer.start();
    warm_up.start(gv);
    print_value("rank_warm_up_gui_thread_ms", timer.nsecsElapsed() / 1e6);
    warm_up.finish(gv);
    // The same timer runs on from the start: 2 ms for the start call and 300 ms more until the
    // finish would print 2 and 302.
    print_value("rank_warm_up_ms", timer.nsecsElapsed() / 1e6);
    print_value("rank_warm_up_cpu", cpu_ms() - cpu_start);

    Data_Holder_3 flat(gv);
    flat.share_text_ranks(warm_up.shared_ranks());
    flat.feed_data(gv.all_data.get());
    flat.generate_new_list_by_id(all_ids);
    // One sample only, as a second sort would reuse what the first prepared.
    measure("first_sort_after_warmup_description_ms", nothing, [&] { flat.sort_the_list(description); }, 1);
    measure("first_sort_after_warmup_translation_locale_ms", nothing,
            [&] { flat.sort_the_list(QStringLiteral("translation")); }, 1);
    gv.flag_setlocale_LC_COLLATE = false;
    return 0;
}

} // namespace vexa::bench
