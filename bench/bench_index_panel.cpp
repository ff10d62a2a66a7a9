/*
 * Measures how long the index panel takes to fill, and to fill, show and select a category, from
 * the data set of a cache. The data goes into the shared state first, because each filling reads
 * its categories, translations and order from there. Every timed sample builds and destroys a
 * panel of its own.
 */
#include "bench/bench_index_panel.h"

#include "bench/bench_util.h"
#include "core/global_static.h"
#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "data/data_cache.h"
#include "data/startup_load.h"
#include "index/ui_index.h"
#include "index/ui_treeview_for_index.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace vexa::bench {

int index_panel(int argc, char **argv)
{
    // Qt picks its platform when the application object is made, so this must come first.
    use_offscreen_unless_set();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    if (args.isEmpty())
        return 2;
    std::optional<AllData> data = read_data_cache(args[0]);
    if (!data)
        return 1;
    GlobalVariable &gv = global_variable();
    install_data_set(gv, std::make_unique<AllData>(std::move(*data)));

    auto fill = [&](GameIndex &panel) {
        panel.new_func_index_set_content_internal(gv.internal_index(), index_translation(gv.gamelist_type),
                                                  index_order(gv.gamelist_type));
    };
    // Filling and first showing, as the main window does at start.
    const double fill_ms = median_ms(5, [&] {
        GameIndex panel;
        fill(panel);
    });
    const double show_ms = median_ms(5, [&] {
        GameIndex panel;
        panel.resize(200, 700);
        fill(panel);
        panel.show();
        // Showing only queues the layout and painting; handling the events here brings them into
        // the timed part.
        QCoreApplication::processEvents();
        panel.new_func_index_initial_select(QStringLiteral("internal|manufacturer"));
        QCoreApplication::processEvents();
    });
    // The rows are counted on another panel, outside the timings.
    GameIndex panel;
    fill(panel);
    const auto [top, second] = panel.row_counts();
    print_value("top_level_rows", top);
    print_value("second_level_rows", second);
    print_value("fill_seconds", fill_ms / 1000.0);
    print_value("fill_show_select_seconds", show_ms / 1000.0);
    print_value("peak_rss_mb", peak_rss_mb());
    return 0;
}

} // namespace vexa::bench
