// Measures Vexa's heavy paths on real or synthetic data. Each command
// prints "name: value" lines.

#include "bench/bench_model.h"
#include "bench/bench_util.h"
#include "bench/synthetic_data.h"
#include "core/translation_gamelist.h"
#include "data/data_cache.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

using namespace vexa;
using namespace vexa::bench;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: vexa_bench load-cache FILE\n"
                 "       vexa_bench make-synthetic FILE [MACHINES]\n"
                 "       vexa_bench apply-translation CACHE [TRANSLATION_FILE]\n");
    return 2;
}

int load_cache(const QString &path)
{
    // Memory is read after one load, before repeated loads can overlap.
    std::optional<AllData> data = read_data_cache(path);
    if (!data)
        return 1;
    const double peak = peak_rss_mb();
    const double ms = median_ms(5, [&] {
        data.reset();
        data = read_data_cache(path);
    });
    print_value("entries", data->machine_dict.size());
    print_value("columns", data->columns.join(QLatin1Char(',')));
    print_value("categories", data->internal_index.size());
    print_value("seconds", ms / 1000.0);
    print_value("peak_rss_mb", peak);
    return 0;
}

int make_synthetic(const QString &path, int machines)
{
    const AllData data = make_synthetic_mame(machines);
    if (!save_data_cache(data, path))
        return 1;
    print_value("entries", data.machine_dict.size());
    print_value("bytes", static_cast<double>(QFile(path).size()));
    return 0;
}

// Reading a game-name file and applying it to a whole data set. Without a
// file, one that names every second id is made up.
int apply_translation(const QString &cache, const QString &file)
{
    const std::optional<AllData> loaded = read_data_cache(cache);
    if (!loaded)
        return 1;
    QHash<QString, QString> table;
    if (!file.isEmpty()) {
        const double read_ms = median_ms(5, [&] {
            table = translation_gamelist::read_translation_file(file).value_or(QHash<QString, QString>());
        });
        print_value("read_seconds", read_ms / 1000.0);
    } else {
        const MachineDict &rows = loaded->machine_dict;
        for (int r = 0; r < rows.size(); r += 2)
            table.insert(rows.id(r), QStringLiteral("translated ") + rows.id(r));
    }
    AllData data;
    const double apply_ms = median_ms(5, [&] {
        data = *loaded;
        translation_gamelist::add_translation(table, data.machine_dict, data.columns);
    });
    print_value("entries", data.machine_dict.size());
    print_value("translations", table.size());
    print_value("apply_seconds_with_copy", apply_ms / 1000.0);
    print_value("peak_rss_mb", peak_rss_mb());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("load-cache"))
        return load_cache(args[1]);
    if (args.size() >= 2 && args[0] == QLatin1String("model"))
        return bench_model(args[1]);
    if (args.size() >= 2 && args[0] == QLatin1String("make-synthetic"))
        return make_synthetic(args[1], args.size() >= 3 ? args[2].toInt() : 45000);
    if (args.size() >= 2 && args[0] == QLatin1String("apply-translation"))
        return apply_translation(args[1], args.value(2));
    return usage();
}
