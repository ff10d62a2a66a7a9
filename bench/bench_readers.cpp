/*
 * Runs the commands that time the reading of data without a window: loading a cache, writing a
 * made-up one, applying game-name translations, parsing either kind of XML list, and expat alone
 * as the lower bound. The dispatcher at the end picks the command by its first argument. Each
 * command prints its figures as lines of name and value and returns a process status, where 1
 * means that reading or writing failed.
 */
#include "bench/bench_readers.h"

#include "bench/bench_util.h"
#include "bench/synthetic_data.h"
#include "core/large_pages.h"
#include "core/translation_gamelist.h"
#include "data/audit_cache.h"
#include "data/data_cache.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <expat.h>

#include <cstdio>
#include <optional>
#include <thread>

namespace vexa::bench {

namespace {

int load_cache(const QString &path)
{
    // Memory is read after one load, before repeated loads can overlap.
    // The first load is timed on its own, made as the programs' start-up
    // makes it (on a thread of its own, its heap readied): it is the one a
    // start-up pays, out of fresh memory.
    std::optional<AllData> data;
    double first_ms = 0;
    large_pages::keep_large_blocks_on_heaps();
    // Joined at once, so the data and the time can be read afterwards without a lock.
    std::thread([&] {
        const qint64 started = monotonic_ns();
        large_pages::prepare_thread_heap(data_set_bytes_estimate(path));
        data = read_data_cache(path);
        first_ms = (monotonic_ns() - started) / 1e6;
    }).join();
    if (!data)
        return 1;
    const double peak = peak_rss_mb();
    // The old data set is dropped first, so two are not held at the same time; freeing it is
    // therefore part of each sample.
    const double ms = median_ms(5, [&] {
        data.reset();
        data = read_data_cache(path);
    });
    print_value("entries", data->machine_dict.size());
    print_value("columns", data->columns.join(QLatin1Char(',')));
    print_value("categories", data->internal_index.size());
    print_value("seconds", ms / 1000.0);
    print_value("first_seconds", first_ms / 1000.0);
    print_value("peak_rss_mb", peak);
    return 0;
}

int make_synthetic(const QString &path, int machines)
{
    const AllData data = make_synthetic_mame(machines);
    if (!save_data_cache(data, path))
        return 1;
    print_value("entries", data.machine_dict.size());
    // Read back from the file once the save has succeeded, so this is the size on disk.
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
            // A file that cannot be read gives an empty table; the run goes on and prints 0
            // translations.
            table = translation_gamelist::read_translation_file(file).value_or(QHash<QString, QString>());
        });
        print_value("read_seconds", read_ms / 1000.0);
    } else {
        const MachineDict &rows = loaded->machine_dict;
        // Five rows give names for rows 0, 2 and 4.
        for (int r = 0; r < rows.size(); r += 2)
            table.insert(rows.id(r), QStringLiteral("translated ") + rows.id(r));
    }
    AllData data;
    const double apply_ms = median_ms(5, [&] {
        // A new copy for every sample, as applying the table changes the rows and columns. The
        // copy is timed too, which the printed name says.
        data = *loaded;
        translation_gamelist::add_translation(table, data.machine_dict, data.columns);
    });
    print_value("entries", data.machine_dict.size());
    print_value("translations", table.size());
    print_value("apply_seconds_with_copy", apply_ms / 1000.0);
    print_value("peak_rss_mb", peak_rss_mb());
    return 0;
}

// Parses a list with one of the two readers, collecting the audit records
// as the first run does; prints the size of the result, the time taken and,
// on request, one line per category.
int parse_list(bool mame, const QStringList &args)
{
    const QString path = args.value(1);
    QString save_path;
    QString audit_path;
    bool categories = false;
    // args[0] is the command and args[1] the list, so options start at 2. An unknown word, or
    // "--save" with no path after it, ends with status 2 before anything is parsed.
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--save") && i + 1 < args.size())
            save_path = args[++i];
        else if (args[i] == QLatin1String("--save-audit") && i + 1 < args.size())
            audit_path = args[++i];
        else if (args[i] == QLatin1String("--categories"))
            categories = true;
        else
            return 2;
    }
    QElapsedTimer timer;
    timer.start();
    AuditRecords audit;
    const std::optional<AllData> data =
        mame ? xml_parse_mame::main(path, nullptr, nullptr, &audit) : xml_parse_sl::main(path, nullptr, &audit);
    // Stopped before the category lines and the saves, so neither counts as parsing.
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!data)
        return 1;
    print_value("entries", QString::number(data->machine_dict.size()));
    print_value("audit_files", QString::number(audit.files.size()));
    print_value("columns", data->columns.join(QLatin1Char(',')));
    print_value("categories", QString::number(data->internal_index.size()));
    print_value("seconds", seconds);
    print_value("peak_rss_mb", peak_rss_mb());
    if (categories) {
        for (auto it = data->internal_index.constBegin(); it != data->internal_index.constEnd(); ++it) {
            qsizetype children = 0;
            qsizetype child_ids = 0;
            // A category may have no children at all, which prints as zeros. One with 10 ids of
            // its own and two children of 3 and 5 ids prints "10 2 8".
            if (it.value().children) {
                children = it.value().children->size();
                for (const QStringList &ids : *it.value().children)
                    child_ids += ids.size();
            }
            std::printf("category '%s' %lld %lld %lld\n", qPrintable(it.key()),
                        static_cast<long long>(it.value().gamelist.size()), static_cast<long long>(children),
                        static_cast<long long>(child_ids));
        }
    }
    // A failed save is reported through the status only; the figures are already out by then.
    if (!save_path.isEmpty() && !save_data_cache(*data, save_path))
        return 1;
    if (!audit_path.isEmpty() && !save_audit_cache(audit, audit_path))
        return 1;
    return 0;
}

// With these set, expat still has to prepare names and attributes and make the calls, as it does
// for a real reader.
void ignore_start(void *, const char *, const char **) {}
void ignore_end(void *, const char *) {}

// The floor for the readers: expat alone over the same file, in the same
// chunk size, with handlers that do nothing.
int expat_pass(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, ignore_start, ignore_end);
    constexpr int chunk = 1 << 20;
    bool ok = true;
    for (;;) {
        // Reading straight into expat's own buffer saves a copy. The buffer must be asked for
        // again for each chunk; a null one is treated like a read error.
        void *buffer = XML_GetBuffer(parser, chunk);
        const qint64 got = buffer ? file.read(static_cast<char *>(buffer), chunk) : -1;
        // The empty read at the end is passed on as the final piece, which is when expat can tell
        // that an element was left open. A file of 2.5 MiB takes four calls: 1, 1 and 0.5 MiB,
        // then 0.
        if (got < 0 || XML_ParseBuffer(parser, static_cast<int>(got), got == 0) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
    }
    XML_ParserFree(parser);
    // Printed for a malformed file too, where it covers the part up to the error.
    print_value("seconds", timer.nsecsElapsed() / 1e9);
    print_value("well_formed", ok ? QStringLiteral("yes") : QStringLiteral("no"));
    return ok ? 0 : 1;
}

} // namespace

// Each branch also asks for a path, so a known name without one falls through and returns
// not_a_reader_command like an unknown name. Status 2 comes from the options of the parse
// commands.
int bench_readers_main(const QStringList &args)
{
    if (args.size() >= 2 && args[0] == QLatin1String("load-cache"))
        return load_cache(args[1]);
    // Without a count, 45000 machines are made; a count that is not a number reads as 0.
    if (args.size() >= 2 && args[0] == QLatin1String("make-synthetic"))
        return make_synthetic(args[1], args.size() >= 3 ? args[2].toInt() : 45000);
    // A missing third argument gives an empty name, which selects the made-up table.
    if (args.size() >= 2 && args[0] == QLatin1String("apply-translation"))
        return apply_translation(args[1], args.value(2));
    if (args.size() >= 2 && args[0] == QLatin1String("parse-mame"))
        return parse_list(true, args);
    if (args.size() >= 2 && args[0] == QLatin1String("parse-sl"))
        return parse_list(false, args);
    if (args.size() >= 2 && args[0] == QLatin1String("expat-pass"))
        return expat_pass(args[1]);
    return not_a_reader_command;
}

} // namespace vexa::bench
