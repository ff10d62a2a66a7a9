/*
 * Times the work behind the extra panel, and also prints single documents and writes fixture files
 * from the command line. The timing run puts a data cache and a default configuration into the
 * global variables before it builds a widget, makes its own fixtures from that data, then measures
 * pictures, index builds and document reads in turn. Floors such as expat alone or a bare line
 * reader run over the same files, so the ratios don't depend on the machine's speed alone. Status
 * 2 stands for wrong arguments and 1 for a file that can't be read or written.
 */
#include "bench/bench_extra.h"

#include "bench/bench_util.h"
#include "bench/extra_fixtures.h"
#include "core/config_keys.h"
#include "core/global_variable.h"
#include "data/data_cache.h"
#include "extra/ui_extra.h"
#include "extra/ui_extra_image_area.h"
#include "extra/ui_extra_image_container.h"
#include "extradata/extra_command.h"
#include "extradata/extra_docs_make_index.h"
#include "extradata/extra_document_view.h"
#include "extradata/extra_history_dat.h"
#include "extradata/extra_image_decode.h"
#include "extradata/extra_line_reader.h"
#include "extradata/extra_mameinfo_dat.h"
#include "extradata/extra_read_history_xml.h"
#include "widgets/event_bus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <expat.h>

#include <cstdio>

using namespace vexa;
using namespace vexa::bench;

namespace {

ListKind kind_of(const AllData &data)
{
    // Only the columns decide: data without a "supported" column, even data with no columns,
    // counts as a machine list.
    return data.columns.contains(QStringLiteral("supported")) ? ListKind::SoftwareList : ListKind::Mame;
}

bool install(const QString &cache)
{
    std::optional<AllData> data = read_data_cache(cache);
    if (!data) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(cache));
        return false;
    }
    GlobalVariable &gv = global_variable();
    // Must come before the next line, which moves the data away, and before the configuration,
    // whose defaults are chosen by this kind.
    gv.gamelist_type = kind_of(*data);
    gv.all_data = std::make_unique<AllData>(std::move(*data));
    gv.user_configure_data = ConfigRecord(get_configure_file_default_value(gv.gamelist_type).values);
    return true;
}

// Handlers that do nothing: expat still calls them for each element, so the floor includes the
// calls but no work in them.
void ignore_start(void *, const char *, const char **) {}
void ignore_end(void *, const char *) {}

// expat alone over the file, in the reader's chunk size: the floor.
double bare_expat_seconds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QElapsedTimer timer;
    timer.start();
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, ignore_start, ignore_end);
    constexpr int chunk = 1 << 20;
    for (;;) {
        // The file is read straight into expat's own buffer, which spares a copy. A null buffer
        // becomes -1 and ends the loop as a failed read does.
        void *buffer = XML_GetBuffer(parser, chunk);
        const qint64 got = buffer ? file.read(static_cast<char *>(buffer), chunk) : -1;
        // A read of 0 bytes is still handed to expat, with the final flag set, because expat
        // finishes the document only on that call. A file of 2.5 MiB normally gives calls with 1
        // MiB, 1 MiB, 0.5 MiB and 0 bytes.
        if (got < 0 || XML_ParseBuffer(parser, static_cast<int>(got), got == 0) != XML_STATUS_OK || got == 0)
            break;
    }
    XML_ParserFree(parser);
    return timer.nsecsElapsed() / 1e9;
}

// The file read line by line, doing nothing with the lines.
double bare_line_seconds(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    Dat_line_reader reader;
    if (!reader.open(path))
        return -1;
    Dat_line_reader::Line line;
    qint64 lines = 0;
    while (reader.next(line))
        ++lines;
    const double seconds = timer.nsecsElapsed() / 1e9;
    // A file without lines gives -1, as one that can't be opened does, instead of a time near
    // zero.
    return lines > 0 ? seconds : -1;
}

double seconds_of(const std::function<void()> &work)
{
    // The median of three runs keeps one slow run from setting the value; 1500 ms gives 1.5.
    return median_ms(3, work) / 1000.0;
}

// Runs the event loop for `ms` milliseconds, as the window system would
// between two key repeats.
void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The 5 ms limit brings the loop back to its clock often, but a single slow event handler can
    // still overrun the time asked for.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int run_extra(const QString &cache)
{
    if (!install(cache))
        return 1;
    GlobalVariable &gv = global_variable();
    const AllData &data = *gv.all_data;
    const ListKind kind = gv.gamelist_type;
    // Holds the fixtures and deletes them when the function returns.
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("snap.zip"));
    const QString xml = dir.filePath(QStringLiteral("history.xml"));
    const QString dat = dir.filePath(QStringLiteral("history.dat"));
    const QStringList ids = data.machine_dict.ids();
    QElapsedTimer made;
    made.start();
    // The || stops at the first writer that fails. 60 << 20 is 62,914,560, which is 60 in the unit
    // of the two document sizes printed below.
    if (!write_picture_zip(zip, data, ids, kind, QSize(640, 480), false, 32)
        || !write_history_xml(xml, data, kind, qint64(60) << 20) || !write_history_dat(dat, data, kind, qint64(60) << 20)) {
        std::fprintf(stderr, "cannot write the fixtures in %s\n", qPrintable(dir.path()));
        return 1;
    }
    print_value("fixtures_seconds", made.nsecsElapsed() / 1e9);
    print_value("zip_members", ids.size());
    print_value("history_xml_mb", QFile(xml).size() / 1048576.0);
    print_value("history_dat_mb", QFile(dat).size() / 1048576.0);

    // Viewer 1 on snap from the archive, viewer 2 on titles from the same
    // archive, as a user with both would have them.
    ConfigRecord &config = gv.user_configure_data;
    config.set(QStringLiteral("snap.zip_path"), ConfigValue::text(zip));
    config.set(QStringLiteral("titles.zip_path"), ConfigValue::text(zip));
    config.set(QStringLiteral("extra_image_chooser_index"), ConfigValue::integer(0));
    config.set(QStringLiteral("extra_image_chooser_2_index"), ConfigValue::integer(1));

    QStringList sample;
    // Picks ids spread over the list, the same ones on each run. With 40000 ids the positions are
    // 13, 7932, 15851 and so on, and the seventh wraps from 47527 to 7527. The list mustn't be
    // empty, as its size is the divisor.
    for (int i = 0; i < 50; ++i)
        sample << ids.at(static_cast<int>((qint64(i) * 7919 + 13) % ids.size()));
    {
        QWidget host;
        // The host owns the viewer, so the end of this block destroys both before the whole panel
        // is measured.
        auto *viewer = new Image_container(&host);
        host.resize(400, 330);
        viewer->resize(400, 330);
        host.show();
        QCoreApplication::processEvents();
        Image_area *area = viewer->new_ui_image_area();
        area->resize(400, 300);
        gv.current_item = sample.first();
        viewer->new_func_show(sample.first());  // opens the archive
        int at = 0;
        const double ms = median_ms(50, [&] {
            // The remainder starts the sample again at its end, so the index stays in range
            // however often the work is called.
            const QString &id = sample.at(at++ % sample.size());
            gv.current_item = id;
            viewer->new_func_show(id);
            // repaint draws at once, inside the timed call; update would only queue the drawing
            // and leave it out of the figure.
            area->repaint();
        });
        print_value("picture_refresh_ms", ms);
    }
    {
        QWidget host;
        auto *panel = new Extra(&host);
        host.resize(400, 700);
        panel->resize(400, 700);
        host.show();
        pump(100);
        // The counter already includes the pictures of the viewer test above, so only the
        // difference belongs to the held key.
        const qint64 before = decoded_picture_count();
        // Steps through the first 100 ids in list order with 20 ms for each, about two seconds in
        // all. The list needs at least that many ids.
        for (int i = 0; i < 100; ++i) {
            gv.current_item = ids.at(i);
            // The message carries no id, so the current item has to be set before it is posted.
            event_bus().post(QString::fromLatin1(events::CurrentGame), nullptr);
            pump(20);
        }
        // Decoding still under way after the last step gets time to finish, so that it is counted
        // too.
        pump(300);
        print_value("hold_down_100_decoded", static_cast<double>(decoded_picture_count() - before));
    }

    const double index_xml = seconds_of([&] { extra_read_history_xml::get_both_indexes(xml); });
    const double expat_xml = seconds_of([&] { bare_expat_seconds(xml); });
    print_value("history_xml_index_s", index_xml);
    print_value("history_xml_expat_s", expat_xml);
    // How many times the floor the index build takes: 0.9 s against 0.3 s gives 3.
    print_value("history_xml_ratio", index_xml / expat_xml);
    const double index_dat = seconds_of([&] { extra_history_dat::get_index(dat, kind); });
    const double bare_dat = seconds_of([&] { bare_line_seconds(dat); });
    print_value("dat_index_s", index_dat);
    print_value("dat_bare_read_s", bare_dat);
    print_value("dat_ratio", index_dat / bare_dat);

    // Both indexes are built once outside the timings, so the figures below cover the lookup and
    // the read alone. A failed build leaves an empty index, which gives a default entry for an id.
    const DocumentIndex xml_index = extra_read_history_xml::get_index(xml, kind).value_or(DocumentIndex());
    const DocumentIndex dat_index = extra_history_dat::get_index(dat, kind).value_or(DocumentIndex());
    int at = 0;
    print_value("doc_by_index_ms", median_ms(50, [&] {
                    const QString &id = sample.at(at++ % sample.size());
                    extra_read_history_xml::getinfo_by_index(xml, id, xml_index.value(id), kind);
                }));
    // Back to the first id, so both formats are asked for the same ids in the same order.
    at = 0;
    print_value("doc_by_index_dat_ms", median_ms(50, [&] {
                    const QString &id = sample.at(at++ % sample.size());
                    extra_history_dat::get_content_by_file_name_by_index(dat, id, dat_index.value(id), kind);
                }));
    const QString late = families(data).last().first();
    // No index is passed here, so the id has to be found in the file itself.
    print_value("doc_scan_ms", median_ms(3, [&] { extra_read_history_xml::getinfo(xml, late, kind); }));
    print_value("doc_scan_dat_ms", median_ms(3, [&] { extra_history_dat::get_content_by_file_name(dat, late, kind); }));
    // Being a peak, this covers the fixtures, widgets and indexes made above as well.
    print_value("peak_rss_mb", peak_rss_mb());
    return 0;
}

} // namespace

int bench_extra_main(int argc, char **argv)
{
    // Has to come before QApplication, which chooses its platform when it is constructed.
    use_offscreen_unless_set();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    // The first argument is the command word, so the cache path is the second.
    return run_extra(args.at(1));
}

int bench_doc(const QStringList &args)
{
    static const QStringList types = {"history.xml",  "history.dat", "mameinfo.dat", "messinfo.dat",
                                      "gameinit.dat", "sysinfo.dat", "command.dat",  "command_english.dat"};
    if (args.size() < 4 || !types.contains(args.at(1)))
        return 2;
    const QString type = args.at(1);
    const QString file = args.at(2);
    const QString id = args.at(3);
    bool with_index = false;
    QString cache;
    // --cache as the last argument, with no value after it, ends in status 2 like an unknown word.
    for (int i = 4; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--index"))
            with_index = true;
        else if (args.at(i) == QLatin1String("--cache") && i + 1 < args.size())
            cache = args.at(++i);
        else
            return 2;
    }
    // Holds pointers to the data and the index, so both are locals of this function and outlive
    // the calls that use them.
    extra_document_view::Context context;
    std::optional<AllData> data;
    if (!cache.isEmpty()) {
        data = read_data_cache(cache);
        if (!data) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(cache));
            return 1;
        }
        context.kind = kind_of(*data);
        context.data = &*data;
    }
    DocumentIndex index;
    if (with_index) {
        // Built after the cache is read, since the kind comes from there. A failed build still
        // passes on an index, an empty one.
        index = build_document_index(type, file, context.kind).value_or(DocumentIndex());
        context.index = &index;
    }
    // Matches command.dat and command_english.dat, whose content comes as sections of lines and
    // not as one document.
    if (type.startsWith(QLatin1String("command"))) {
        const auto moves = extra_document_view::move_list(type, file, id, context);
        if (moves) {
            for (auto it = moves->constBegin(); it != moves->constEnd(); ++it) {
                std::printf("== section %d\n", it.key());
                // Nothing is put between the lines, so the only line ends printed are those they
                // already contain.
                std::fputs(it.value().join(QString()).toUtf8().constData(), stdout);
            }
        }
        return 0;
    }
    const QString text = extra_document_view::plain_text(extra_document_view::document(type, file, id, context));
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}

int bench_extra_fixtures_main(int argc, char **argv)
{
    use_offscreen_unless_set();
    // Drawing the pictures' texts needs the GUI application.
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return 2;
    std::optional<AllData> data = read_data_cache(args.at(1));
    if (!data)
        return 1;
    const ListKind kind = kind_of(*data);
    const QString folder = args.at(2);
    // A count that isn't a number becomes 0 and gives no pictures; one above the number of
    // families gives one id per family.
    const int pictures = args.size() > 3 ? args.at(3).toInt() : 3000;
    // Pictures for the parents first, which most lists show.
    QStringList ids;
    for (const QStringList &family : families(*data))
        ids << family.first();
    ids = ids.mid(0, pictures);
    const QString sl = kind == ListKind::Mame ? QString() : QStringLiteral("_sl");
    // The && stops at the first file that can't be written; those written before it stay in the
    // folder.
    bool ok = write_history_xml(folder + QStringLiteral("/history") + sl + QStringLiteral(".xml"), *data, kind)
              && write_history_dat(folder + QStringLiteral("/history") + sl + QStringLiteral(".dat"), *data, kind)
              && write_picture_zip(folder + QStringLiteral("/snap") + sl + QStringLiteral(".zip"), *data, ids, kind,
                                   QSize(320, 240), false)
              && write_picture_folder(folder + QStringLiteral("/titles") + sl, *data, ids, kind, QSize(320, 240), true);
    // Written for machine lists only, and skipped if a file above failed.
    if (kind == ListKind::Mame) {
        ok = ok && write_mameinfo_dat(folder + QStringLiteral("/mameinfo.dat"), *data)
             && write_command_dat(folder + QStringLiteral("/command.dat"), *data, false)
             && write_command_dat(folder + QStringLiteral("/command_english.dat"), *data, true);
    }
    print_value("pictures", ids.size());
    return ok ? 0 : 1;
}
