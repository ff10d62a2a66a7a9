/*
 * Measures the program's start-up from process creation to the first painted list, beside the bare
 * Qt window's. The parent prepares temporary program folders and runs this same executable again
 * as children, in pairs, reading their figures from standard output. A child runs the real
 * start-up with a listener on its steps; once the window is assembled, an event filter waits for a
 * paint of a filled table, prints the results and ends the process. The parent then prints
 * medians. A child that gives no figures ends the whole measurement, so no result rests on
 * incomplete pairs.
 */
#include "bench/bench_startup.h"

#include "bench/bench_util.h"
#include "core/config_keys.h"
#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/read_user_config.h"
#include "core/startup_probe.h"
#include "data/data_cache.h"
#include "gamelist/game_list_table_interface.h"
#include "shell/ui_fonts.h"
#include "shell/ui_main.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <sys/resource.h>

using namespace vexa;
using namespace vexa::bench;

namespace {

// ---- the measured child: the programs' own start-up, with its steps timed

struct ThreadUsage
{
    double cpu_ms = 0;
    // Minor and major page faults together.
    double faults = 0;
};

// What the calling thread has used since it started.
ThreadUsage thread_usage()
{
    // RUSAGE_THREAD covers the calling thread alone, so the listener has to ask on the thread that
    // reached the step. User and system time are added; 1 s and 250000 us make 1250 ms. A failed
    // call gives zeros.
    rusage usage{};
    if (getrusage(RUSAGE_THREAD, &usage) != 0)
        return {};
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
}

// Sees the first paint of the shown table after it holds its first list.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QString png, bool font_change) : png_(std::move(png)), font_change_(font_change) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Looked up at each event, as the shown table may change. Paints of a table without
        // entries are passed over, since an empty list is not yet what the user waits for. The
        // filter returns false in every case, so the table still gets its paint.
        GameListTable *table = global_variable().the_showing_table;
        if (event->type() != QEvent::Paint || seen_ || !table || table->new_var_data_for_CurrentGameListNumber() <= 0)
            return false;
        // Set before the report is queued, so a second paint before it runs cannot queue another.
        seen_ = true;
        // The rows are in the window's buffer once this paint event is done.
        QTimer::singleShot(0, [this] { report(); });
        return false;
    }

private:
    void report()
    {
        // The time is taken before anything else here, so neither the picture nor the font change
        // can add to it.
        print_value("startup_ms", ms_since_process_start());
        print_value("peak_rss_mb", peak_rss_mb());
        print_value("entries", global_variable().the_showing_table->new_var_data_for_CurrentGameListNumber());
        if (!png_.isEmpty())
            if (QWidget *root = global_variable().root_window)
                root->grab().save(png_);
        if (font_change_)
            measure_font_change();
        // Needed because _Exit leaves stdio buffers unwritten, and the parent reads these lines
        // through a pipe.
        std::fflush(stdout);
        // The process has shown what it measures; tearing the data set down
        // is no part of start-up.
        std::_Exit(0);
    }

    // The list font's window applies a new size: every table takes it and
    // the shown one paints its rows again.
    static void measure_font_change()
    {
        FontSetting setting = ui_fonts::setting(ui_fonts::Role::Gamelist);
        // Picks a size that differs from the present one: 14 becomes 15, any other becomes 14.
        // Setting the same size might do no work.
        setting.size = setting.size == 14 ? 15 : 14;
        QElapsedTimer clock;
        clock.start();
        ui_fonts::set_font(ui_fonts::Role::Gamelist, setting);
        // repaint() paints before it returns, where update() would only queue the paint and leave
        // it out of the time.
        global_variable().the_showing_table->widget()->repaint();
        print_value("font_change_ms", clock.nsecsElapsed() / 1e6);
    }

    QString png_;
    bool font_change_ = false;
    bool seen_ = false;
};

int startup_child(const QString &kind_name, const QString &folder, const QString &png, bool font_change)
{
    use_offscreen_unless_set();
    FirstPaintWatch watch(png, font_change);
    // Set before the program runs, so that no step is missed. A step "cache_read" prints as
    // "step_cache_read_ms", a form the parent takes apart again.
    startup_probe::set_listener([&watch](const char *step) {
        print_value((QByteArrayLiteral("step_") + step + "_ms").constData(), ms_since_process_start());
        print_value((QByteArrayLiteral("rss_") + step + "_mb").constData(), rss_mb());
        // Of the thread that reached the step (the reader's for cache_read).
        const ThreadUsage usage = thread_usage();
        print_value((QByteArrayLiteral("thread_cpu_") + step + "_ms").constData(), usage.cpu_ms);
        print_value((QByteArrayLiteral("thread_faults_") + step).constData(), usage.faults);
        if (qstrcmp(step, "assembled") != 0)
            return;
        GameListTable *table = global_variable().the_showing_table;
        // A scroll area paints its contents on its viewport, so the filter goes there and not on
        // the table's widget itself.
        if (auto *area = table ? qobject_cast<QAbstractScrollArea *>(table->widget()) : nullptr)
            area->viewport()->installEventFilter(&watch);
    });
    QByteArray program = QByteArrayLiteral("vexa_bench");
    // Qt keeps references to the arguments, so they must outlive the run; both stand in this
    // function's frame until it returns.
    char *argv[] = {program.data(), nullptr};
    const int status = run_program(kind_name, 1, argv, folder);
    // A successful run ends inside the report and does not come back here, so reaching this line
    // is a failure whatever the status says.
    std::fprintf(stderr, "start-up ended without painting a list (status %d)\n", status);
    return 1;
}

// ---- the parent: paired runs of the programs' start-up and the floor

using Values = QHash<QString, double>;

// Runs this executable once with the arguments and returns the numbers it printed, by name. An
// empty result means the child failed, ran too long or printed no numbers.
Values run_child(const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Taken just before the start, so the child can count the time its own creation took.
    env.insert(QString::fromLatin1(started_at_variable), QString::number(monotonic_ns()));
    child.setProcessEnvironment(env);
    // Errors go straight to the terminal; standard output is kept for the figures.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    Values values;
    // Also false when the child could not be started, not only after the two minutes.
    if (!child.waitForFinished(120000)) {
        child.kill();
        // A killed child ends at once; a few seconds is plenty to reap it.
        child.waitForFinished(5000);
        std::fprintf(stderr, "child %s did not end in time\n", qPrintable(arguments.join(QLatin1Char(' '))));
        return values;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        // "startup_ms: 412.5" is stored as 412.5 under "startup_ms". A line without the separator,
        // or with a text as its value, is left out.
        const qsizetype colon = line.indexOf(": ");
        bool ok = false;
        const double value = line.mid(colon + 2).toDouble(&ok);
        if (colon > 0 && ok)
            values.insert(QString::fromUtf8(line.left(colon)), value);
    }
    // Figures printed before a failure are dropped, so the callers need only test for an empty
    // result.
    if (child.exitCode() != 0)
        values.clear();
    return values;
}

// Takes a copy, as it sorts. {3, 1, 2} gives 2 and {4, 1, 3, 2} gives 2.5; no values give 0, which
// is also what a figure no child printed shows as.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A program folder of its own: the cache linked in, the shipped data beside
// it and a configuration with a window the size of a desktop's.
// With `appearance`, the configuration also asks for an additional theme,
// all five fonts and the colours.
bool prepare_folder(const QString &folder, const QString &cache, ListKind kind, bool appearance = false)
{
    QDir dir(folder);
    if (!dir.mkpath(filepath::working_folder()))
        return false;
    // The link needs an absolute target, as a relative one would be looked up from the link's own
    // folder. Linking also spares copying the cache, and it fails if the name is taken, so the
    // folder must be new.
    if (!QFile::link(QFileInfo(cache).absoluteFilePath(), dir.filePath(filepath::cache_data(kind))))
        return false;
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/../") + filepath::source_folder();
    // The shipped data is optional: without that folder the program runs on the cache and the
    // configuration alone.
    if (QFileInfo(shipped).isDir())
        QFile::link(QFileInfo(shipped).canonicalFilePath(), dir.filePath(filepath::source_folder()));
    const ConfigDefaults defaults = get_configure_file_default_value(kind);
    ConfigRecord config(defaults.values);
    config.set(QStringLiteral("size"), ConfigValue::text(QStringLiteral("1400x900")));
    if (appearance) {
        config.set(QStringLiteral("theme"), ConfigValue::text(QStringLiteral("awdark")));
        const char *fonts[][2] = {{"gamelist_font", "gamelist_font_size"},
                                  {"gamelist_header_font", "gamelist_header_font_size"},
                                  {"text_font", "text_font_size"},
                                  {"text_2_font", "text_2_font_size"},
                                  {"others_font", "others_font_size"}};
        // The sizes run from 10 for the list font to 14 for the last, so no two fonts share a
        // size.
        int size = 10;
        for (const auto &font : fonts) {
            config.set(QString::fromLatin1(font[0]), ConfigValue::text(QStringLiteral("Noto Sans CJK SC")));
            config.set(QString::fromLatin1(font[1]), ConfigValue::integer(size++));
        }
        config.set(QStringLiteral("use_colour_flag"), ConfigValue::integer(1));
        config.set(QStringLiteral("foreground"), ConfigValue::text(QStringLiteral("navy")));
        config.set(QStringLiteral("background"), ConfigValue::text(QStringLiteral("#fdf6e3")));
        config.set(QStringLiteral("row_height"), ConfigValue::integer(24));
    }
    return write_ini(dir.filePath(filepath::config_file(kind)), config, defaults.order);
}

int startup_parent(const QString &cache, const QString &png, int runs)
{
    std::optional<AllData> data = read_data_cache(cache);
    if (!data)
        return 1;
    // The data set is read only to learn its kind and to see that the cache can be read. It is
    // released before any child runs, so the parent does not hold that memory during the
    // measurements.
    const bool software = data->columns.contains(QStringLiteral("supported"));
    data.reset();
    const ListKind kind = software ? ListKind::SoftwareList : ListKind::Mame;
    const QString kind_name = software ? QStringLiteral("softwarelist") : QStringLiteral("mame");
    QTemporaryDir folder;
    if (!folder.isValid() || !prepare_folder(folder.path(), cache, kind)) {
        std::fprintf(stderr, "cannot prepare a program folder for %s\n", qPrintable(cache));
        return 1;
    }
    // The same start-up with a theme, five fonts and colours configured;
    // it also times a change of the list font once its list is painted.
    QTemporaryDir appearance_folder;
    if (!appearance_folder.isValid() || !prepare_folder(appearance_folder.path(), cache, kind, true)) {
        std::fprintf(stderr, "cannot prepare a program folder for %s\n", qPrintable(cache));
        return 1;
    }
    const QStringList program = {QStringLiteral("startup-child"), kind_name, folder.path()};
    const QStringList appearance = {QStringLiteral("startup-child"), kind_name, appearance_folder.path(),
                                    QStringLiteral("--font-change")};
    const QStringList floor = {QStringLiteral("qt-floor")};

    // One run of each first, unmeasured, so both find the files in memory.
    QStringList first = program;
    // Only this unmeasured run saves the picture, so the measured ones do no such work.
    if (!png.isEmpty())
        first << png;
    if (run_child(first).isEmpty() || run_child(floor).isEmpty())
        return 1;

    std::map<QString, std::vector<double>> program_values;
    std::vector<double> floor_ms, floor_rss, differences, appearance_ms, font_change_ms;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always follows the other.
        Values a, b;
        if (i % 2 == 0) {
            a = run_child(program);
            b = run_child(floor);
        } else {
            b = run_child(floor);
            a = run_child(program);
        }
        const Values c = run_child(appearance);
        // One failed child ends the bench, which keeps the three kinds of run equal in number.
        if (a.isEmpty() || b.isEmpty() || c.isEmpty())
            return 1;
        appearance_ms.push_back(c.value(QStringLiteral("startup_ms")));
        font_change_ms.push_back(c.value(QStringLiteral("font_change_ms")));
        for (auto it = a.constBegin(); it != a.constEnd(); ++it)
            program_values[it.key()].push_back(it.value());
        floor_ms.push_back(b.value(QStringLiteral("startup_ms")));
        floor_rss.push_back(b.value(QStringLiteral("peak_rss_mb")));
        // Taken pair by pair, so a slow spell that hits both runs cancels out. Programs of 300,
        // 320 and 400 beside floors of 100, 130 and 190 differ by 200, 190 and 210: the median is
        // 200, while the medians themselves differ by 190.
        differences.push_back(a.value(QStringLiteral("startup_ms")) - b.value(QStringLiteral("startup_ms")));
    }
    print_value("list_kind", kind_name);
    print_value("runs", runs);
    print_value("entries", median(program_values[QStringLiteral("entries")]));
    print_value("startup_ms", median(program_values[QStringLiteral("startup_ms")]));
    print_value("qt_floor_ms", median(floor_ms));
    print_value("startup_minus_floor_ms", median(differences));
    print_value("startup_appearance_ms", median(appearance_ms));
    print_value("font_change_ms", median(font_change_ms));
    print_value("peak_rss_mb", median(program_values[QStringLiteral("peak_rss_mb")]));
    print_value("qt_floor_peak_rss_mb", median(floor_rss));
    // The steps in the order they were reached, with the memory held then.
    std::vector<std::pair<double, QString>> steps;
    for (const auto &[name, values] : program_values)
        if (name.startsWith(QLatin1String("step_")))
            steps.emplace_back(median(values), name);
    // Sorts by median time; steps with equal times follow by name.
    std::sort(steps.begin(), steps.end());
    for (const auto &[ms, name] : steps) {
        print_value(name.toUtf8().constData(), ms);
        // "step_cache_read_ms" loses its first five and last three characters and leaves
        // "cache_read", from which the names of the other figures are made.
        const QString step = name.mid(5).chopped(3);
        const QString rss = QStringLiteral("rss_") + step + QStringLiteral("_mb");
        print_value(rss.toUtf8().constData(), median(program_values[rss]));
        for (const QString &usage : {QStringLiteral("thread_cpu_") + step + QStringLiteral("_ms"), QStringLiteral("thread_faults_") + step})
            if (program_values.count(usage))
                print_value(usage.toUtf8().constData(), median(program_values[usage]));
    }
    return 0;
}

} // namespace

int bench_startup_main(int argc, char **argv)
{
    // The parent shows nothing, so the core application is enough; it supplies the arguments, the
    // path of the executable and its folder.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    QString cache, png;
    // An odd number, so each median is a value that was really measured.
    int runs = 7;
    for (int i = 0; i < args.size(); ++i) {
        // At least one run, also for a count that is not a number, which reads as 0.
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (cache.isEmpty())
            cache = args[i];
        else
            png = args[i];
    }
    if (cache.isEmpty())
        return 2;
    return startup_parent(cache, png, runs);
}

int bench_startup_child_main(int argc, char **argv)
{
    // The raw arguments are read here, as no application object exists yet in the child. The kind
    // and the folder are required; what follows is either the font switch or the picture's path.
    if (argc < 4)
        return 2;
    QString png;
    bool font_change = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--font-change") == 0)
            font_change = true;
        else
            png = QString::fromLocal8Bit(argv[i]);
    }
    return startup_child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), png, font_change);
}
