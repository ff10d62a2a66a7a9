/*
 * Loads a data cache into the shared globals, sets up the flat game-list table with the
 * configuration's defaults, and times one paint for a short list and for the whole list. Both
 * timings reload the same table through paint_ms, so the second call decides what the printed row
 * counts and the optional picture show. Measurements go to stdout as name and value lines,
 * failures to stderr.
 */
#include "bench/bench_table.h"

#include "bench/bench_util.h"
#include "core/config_keys.h"
#include "core/global_static.h"
#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "data/data_cache.h"
#include "gamelist/ui_game_list_table_1_level_100.h"
#include "widgets/x11_colours.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace vexa;
using namespace vexa::bench;

namespace {

// Median time of one paint of the rows canvas, as the window system would
// ask for it after a scroll.
double paint_ms(GameList_99 &table, const QStringList &ids)
{
    table.new_var_data_holder()->generate_new_list_by_id(ids);
    table.new_func_table_reload_the_game_list(false);
    const int middle = table.new_var_row_numbers() / 2;
    // The middle comes from the row count after the reload, so the order of these steps matters.
    table.new_func_table_jump_to_row(middle, false);
    QImage image(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // Five untimed paints keep one-off work of the first paints out of the median; of the 101
    // timed ones, the 51st in sorted order is the result.
    for (int i = 0; i < 5; ++i)
        table.viewport()->render(&image);
    return median_ms(101, [&] { table.viewport()->render(&image); });
}

int run(const QString &cache, const QString &png)
{
    std::optional<AllData> data = read_data_cache(cache);
    if (!data) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(cache));
        return 1;
    }
    GlobalVariable &gv = global_variable();
    // Read before the data is moved into the globals below: a "supported" column marks a software
    // list.
    const ListKind kind = data->columns.contains(QStringLiteral("supported")) ? ListKind::SoftwareList : ListKind::Mame;
    gv.gamelist_type = kind;
    gv.all_data = std::make_unique<AllData>(std::move(*data));
    for (int i = 0; i < gv.all_data->columns.size(); ++i)
        gv.columns_index.insert(gv.all_data->columns[i], i);

    std::unique_ptr<GameList_99> table(kind == ListKind::Mame ? new GameList_99 : new GameList_100);
    const ConfigDefaults defaults = get_configure_file_default_value(kind);
    table->new_func_feed_data(gv.all_data.get(), &gv.external_index);
    table->new_func_set_all_columns(gv.all_data->columns + QStringList{QStringLiteral("#id")});
    table->new_func_set_column_width(default_column_widths(kind));
    table->new_func_set_columns_to_show(defaults.values.value(QStringLiteral("gamelist_columns_to_show_1")).items());
    table->new_func_header_set_column_translation(columns_translation(kind));
    const int icon_column = static_cast<int>(gv.all_data->columns.indexOf(icon_column_name(kind)));
    // indexOf gives -1 when the cache has no icon column; the table is then told nullopt, not a
    // negative index.
    table->new_func_set_icon_column_index_in_header(icon_column >= 0 ? std::optional<int>(icon_column) : std::nullopt);
    // The program's own colours (the configuration's defaults).
    const auto colour = [&](const char *key) {
        return colour_from_setting(defaults.values.value(QString::fromLatin1(key)).to_text());
    };
    table->new_func_set_colour_and_font(colour("foreground"), colour("background"), colour("selectforeground"),
                                        colour("selectbackground"), std::nullopt, std::nullopt);
    table->resize(1400, 900);
    table->show();
    table->new_func_show_gamelist_again();
    QCoreApplication::processEvents();

    // The short list is the 1,000 ids around the middle of the whole list,
    // so both paints draw the same rows and only the list length differs.
    const QStringList all_ids = gv.all_data->machine_dict.ids();
    // With 40,000 ids the slice starts at 19,500, so its middle, 500 places on, is id 20,000, the
    // middle of the whole list too. Below 1,000 ids the start stays at 0 and both lists are the
    // same.
    const double small = paint_ms(*table, all_ids.mid(std::max<qsizetype>(0, all_ids.size() / 2 - 500), 1000));
    const double full = paint_ms(*table, all_ids);
    print_value("rows_full", table->new_var_row_numbers());
    print_value("visible_rows", table->new_func_table_get_visible_rows().second
                                    - table->new_func_table_get_visible_rows().first);
    print_value("paint_1k_ms", small);
    print_value("paint_full_ms", full);
    // Near 1 when the cost of a paint does not depend on the length of the list.
    print_value("ratio", small > 0 ? full / small : 0.0);

    if (!png.isEmpty()) {
        // Something selected, so the picture shows both row colours.
        const int middle = table->new_var_row_numbers() / 2;
        table->new_func_remember_select_row(table->new_func_table_get_id_from_row_number(middle), middle);
        if (!table->grab().save(png))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
    }
    // The table was given a raw pointer to the data, so it has to go first.
    table.reset();
    gv.all_data.reset();
    return 0;
}

} // namespace

int bench_table_main(int argc, char **argv)
{
    // Has to run before QApplication is constructed, which is when Qt chooses its platform plugin.
    use_offscreen_unless_set();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Index 0 is the word "table"; value() turns a missing argument into an empty string, which
    // for the picture means none is saved.
    return run(args.value(1), args.value(2));
}
