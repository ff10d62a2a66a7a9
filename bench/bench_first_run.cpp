// "vexa_bench first-run MAME_PATH [mame|sl]": the whole first run (MAME's
// export, the parse, the cache save; polled every 300 ms as the window
// does) against MAME alone writing the same list to a file.

#include "bench/bench_first_run.h"

#include "bench/bench_util.h"
#include "core/global_static_filepath.h"
#include "data/first_run_parse_job.h"
#include "data/misc.h"
#include "launch/mame_command_line.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace vexa::bench {

namespace {

// Returns at once if nothing is running; otherwise the end is noticed only on a tick. Work that
// ends after 310 ms is seen at about 600 ms, and that delay is part of the times measured here.
void poll_every_300_ms(const std::function<bool()> &running)
{
    if (!running())
        return;
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (!running())
            loop.quit();
    });
    timer.start(300);
    loop.exec();
}

// The run used both for MAME alone and for the first run, so the two differ only in the file
// written. A software list export starts in the program's own folder, if the path names a file.
MameRun export_run(const QString &program, ListKind kind, const QString &file)
{
    MameRun run;
    run.program = program;
    run.arguments = {kind == ListKind::Mame ? QStringLiteral("-listxml") : QStringLiteral("-getsoftlist")};
    if (kind == ListKind::SoftwareList && QFileInfo(program).isFile())
        run.working_folder = QFileInfo(program).absolutePath();
    run.stdout_mode = OutputMode::ToFile;
    run.stdout_file = file;
    run.stderr_mode = OutputMode::Discarded;
    return run;
}

} // namespace

int first_run(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: vexa_bench first-run MAME_PATH [mame|sl]\n");
        return 2;
    }
    // Made absolute before the current folder changes below; a relative path would otherwise point
    // into the temporary folder.
    const QString program = QFileInfo(args[0]).absoluteFilePath();
    const ListKind kind = args.value(1) == QLatin1String("sl") ? ListKind::SoftwareList : ListKind::Mame;
    QTemporaryDir dir;
    const QString old_cwd = QDir::currentPath();
    // From here on relative paths fall into the temporary folder, so the files of the run don't
    // touch those in the caller's folder.
    QDir::setCurrent(dir.path());
    QDir().mkpath(filepath::working_folder());

    // MAME alone.
    QElapsedTimer timer;
    timer.start();
    {
        MameProcess process;
        if (!process.start(export_run(program, kind, dir.filePath(QStringLiteral("alone.xml"))))) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
            return 1;
        }
        process.wait(-1);
    }
    const double alone_s = timer.elapsed() / 1000.0;
    // The size has to be read before the next line removes the file.
    const double xml_mb = QFileInfo(dir.filePath(QStringLiteral("alone.xml"))).size() / 1048576.0;
    QFile::remove(dir.filePath(QStringLiteral("alone.xml")));

    // The first run, step by step as the window runs it.
    timer.restart();
    MameRun help;
    help.program = program;
    help.arguments = {QStringLiteral("-help")};
    // The version line is found whichever of the two streams MAME writes it to.
    help.stderr_mode = OutputMode::MergedIntoStdout;
    const MameQueryResult version = run_mame_query(help);
    FirstRunParseJob job;
    job.kind = kind;
    job.xml_path = filepath::list_xml(kind);
    job.translation_path = filepath::translation_file(kind);
    job.cache_path = filepath::cache_data(kind);
    job.audit_path = filepath::cache_audit(kind);
    if (!version.lines.isEmpty())
        job.version_line = decode_binary_string(version.lines.first(), QStringLiteral("utf-8")).trimmed();
    // As in the window: a machine list is parsed while MAME writes it.
    std::atomic<bool> cancel{false};
    // The worker raises this after storing its result. The result itself is a plain variable, read
    // only after join, which orders the write before the read.
    std::atomic<bool> done{false};
    std::atomic<bool> export_complete{false};
    FirstRunParseResult result = FirstRunParseResult::ReaderFailed;
    std::unique_ptr<std::thread> worker;
    // Called once for either kind: during the export for a machine list, after it for a software
    // list. The lambda captures by reference, so the locals it uses must live until the join.
    const auto start_worker = [&] {
        worker = std::make_unique<std::thread>([&] {
            result = run_first_run_parse_job(job, cancel);
            done = true;
        });
    };
    {
        MameProcess process;
        if (!process.start(export_run(program, kind, job.xml_path)))
            return 1;
        if (kind == ListKind::Mame) {
            // Set before the worker starts, since the job may not change once the thread reads it.
            job.source_complete = &export_complete;
            start_worker();
        }
        poll_every_300_ms([&] { return process.is_running(); });
        // Raised only when MAME has ended, so the end of the file can be told from a pause in the
        // writing.
        export_complete = true;
    }
    const double export_s = timer.elapsed() / 1000.0;
    if (!worker)
        start_worker();
    poll_every_300_ms([&] { return !done.load(); });
    worker->join();
    // The list may go only after the join, as the worker reads it; its removal counts towards the
    // total.
    QFile::remove(job.xml_path);
    const double total_s = timer.elapsed() / 1000.0;
    const double cache_mb = QFileInfo(job.cache_path).size() / 1048576.0;
    const double audit_mb = QFileInfo(job.audit_path).size() / 1048576.0;
    // Goes back only after the sizes above are taken, because their paths may be relative to the
    // temporary folder.
    QDir::setCurrent(old_cwd);

    print_value("list_kind", list_kind_name(kind));
    print_value("xml_mb", xml_mb);
    print_value("cache_mb", cache_mb);
    print_value("audit_file_mb", audit_mb);
    print_value("cache_saved", result == FirstRunParseResult::Saved ? 1.0 : 0.0);
    print_value("mame_alone_seconds", alone_s);
    print_value("first_run_export_seconds", export_s);
    // For a machine list this is only what remains after the export, as parsing overlaps it. An
    // export of 60 s and a total of 75 s give 15 s, though the parser started much earlier.
    print_value("first_run_parse_and_save_seconds", total_s - export_s);
    print_value("first_run_total_seconds", total_s);
    print_value("ratio_total_to_mame_alone", total_s / alone_s);
    print_value("peak_rss_mb", peak_rss_mb());
    return result == FirstRunParseResult::Saved ? 0 : 1;
}

} // namespace vexa::bench
