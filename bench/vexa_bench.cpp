// Measures Vexa's heavy paths on real or synthetic data. Each command
// prints "name: value" lines.

#include "bench/bench_audit.h"
#include "bench/bench_audit_folder.h"
#include "bench/bench_extra.h"
#include "bench/bench_first_run.h"
#include "bench/bench_index_panel.h"
#include "bench/bench_launch.h"
#include "bench/bench_model.h"
#include "bench/bench_qt_floor.h"
#include "bench/bench_readers.h"
#include "bench/bench_startup.h"
#include "bench/bench_table.h"
#include "bench/bench_util.h"
#include "core/folder_layout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>

using namespace vexa;
using namespace vexa::bench;

namespace {

// Returns 2, the same status that the reader commands and doc use to ask for this text. main turns
// their 2 into a call of this function, so that value must keep its meaning on both sides.
int usage()
{
    std::fprintf(stderr,
                 "usage: vexa_bench load-cache FILE\n"
                 "       vexa_bench make-synthetic FILE [MACHINES]\n"
                 "       vexa_bench apply-translation CACHE [TRANSLATION_FILE]\n"
                 "       vexa_bench parse-mame FILE [--save CACHE] [--save-audit FILE] [--categories]\n"
                 "       vexa_bench parse-sl FILE [--save CACHE] [--save-audit FILE] [--categories]\n"
                 "       vexa_bench expat-pass FILE\n"
                 "       vexa_bench model CACHE [--dump-grouped FILE]\n"
                 "       vexa_bench table CACHE [PNG]\n"
                 "       vexa_bench index-panel CACHE\n"
                 "       vexa_bench startup CACHE [PNG] [--runs N]\n"
                 "       vexa_bench startup-child mame|softwarelist FOLDER [PNG] [--font-change]\n"
                 "       vexa_bench qt-floor\n"
                 "       vexa_bench scan CACHE FOLDER...\n"
                 "       vexa_bench audit LISTXML ROMFOLDER... [--report FILE] [--save-results FILE] [--changes-since FILE]\n"
                 "       vexa_bench audit-sl SOFTLISTXML ROMFOLDER... [--report FILE] [--save-results FILE] [--changes-since FILE]\n"
                 "       vexa_bench make-audit-folder LISTXML FOLDER [--empty]\n"
                 "       vexa_bench make-audit-folder SOFTLISTXML FOLDER --software [--lists A,B]\n"
                 "       vexa_bench launch-overhead CACHE\n"
                 "       vexa_bench extra CACHE\n"
                 "       vexa_bench extra-fixtures CACHE FOLDER [PICTURES]\n"
                 "       vexa_bench doc TYPE FILE ID [--index] [--cache CACHE]\n"
                 "       vexa_bench folder-layout FOLDER\n"
                 "The commands that draw widgets (table, index-panel, startup, qt-floor,\n"
                 "extra, extra-fixtures) use the offscreen platform unless QT_QPA_PLATFORM\n"
                 "names another.\n");
    return 2;
}

// The choice every start makes first: may the program in FOLDER write
// beside itself (a file made and deleted), and where its files are then.
int folder_layout_choice(const QString &folder)
{
    // A relative folder is resolved against the current directory.
    const QString program = QFileInfo(folder).absoluteFilePath();
    FolderLayout layout;
    // The write test runs inside the timed call, so the cost of making and deleting its file is
    // part of the figure. layout is captured by reference, which lets the choice outlive the call
    // and be printed below.
    const double ms = median_ms(201, [&] { layout = folder_layout(program, user_data_folder(), may_write_beside(program)); });
    print_value("beside_program", layout.beside_program ? QStringLiteral("yes") : QStringLiteral("no"));
    print_value("working_folder", layout.working_folder);
    // From milliseconds to microseconds: 0.25 ms is printed as 250.
    print_value("folder_layout_us", ms * 1000.0);
    return 0;
}

} // namespace

// Chooses the command in two stages. The first compares raw argv words before any application
// object exists, because Qt allows one such object per process and these commands may need another
// kind than the plain one made further down. The second works on the argument list of a
// QCoreApplication. A command with too few words misses its test and falls through to the later
// ones.
int main(int argc, char **argv)
{
    // The table bench paints widgets, which needs the widget application.
    if (argc >= 3 && std::strcmp(argv[1], "table") == 0)
        return bench_table_main(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "startup") == 0)
        return bench_startup_main(argc, argv);
    // argc counts the program name too, so 4 means the command and two more words. The comparison
    // is of whole words, so the "startup" test above does not catch this command.
    if (argc >= 4 && std::strcmp(argv[1], "startup-child") == 0)
        return bench_startup_child_main(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "qt-floor") == 0)
        return bench_qt_floor_main(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "scan") == 0)
        return bench_scan_main(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "launch-overhead") == 0)
        return bench_launch_overhead_main(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "extra") == 0)
        return bench_extra_main(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "extra-fixtures") == 0)
        return bench_extra_fixtures_main(argc, argv);
    // Only the command word is tested here, so index_panel is also called when no cache file is
    // named.
    if (argc >= 2 && QByteArray(argv[1]) == "index-panel")
        return index_panel(argc, argv);
    // Commands that make their own application object must be tested above this line.
    QCoreApplication app(argc, argv);
    // Without the program name, sizes here are one less than in the argc tests: a command with one
    // argument has size 2.
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("first-run"))
        return first_run(args.mid(1));
    // Exact sizes tell the two forms of the command apart. With three words neither matches, and
    // the tests go on below.
    if (args.size() == 2 && args[0] == QLatin1String("model"))
        return bench_model(args[1]);
    if (args.size() == 4 && args[0] == QLatin1String("model") && args[2] == QLatin1String("--dump-grouped"))
        return bench_model(args[1], args[3]);
    // Both commands share one function. The command word is dropped from the list, and the flag
    // tells it whether the list is of software.
    if (!args.isEmpty() && (args[0] == QLatin1String("audit") || args[0] == QLatin1String("audit-sl")))
        return bench_audit(args.mid(1), args[0] == QLatin1String("audit-sl"));
    if (!args.isEmpty() && args[0] == QLatin1String("make-audit-folder"))
        return make_audit_folder(args.mid(1));
    // The reader commands get the whole list, even an empty one, and decide for themselves whether
    // the command is theirs. not_a_reader_command means it is not, so it has to be ruled out
    // before the value is used as an exit status.
    const int reader_status = bench_readers_main(args);
    if (reader_status != not_a_reader_command)
        return reader_status == 2 ? usage() : reader_status;
    if (args.size() == 2 && args[0] == QLatin1String("folder-layout"))
        return folder_layout_choice(args[1]);
    // Takes any number of words; bench_doc sees them all, and its status of 2 asks for the usage
    // text.
    if (!args.isEmpty() && args[0] == QLatin1String("doc")) {
        const int status = bench_doc(args);
        return status == 2 ? usage() : status;
    }
    // Reached by an empty command line, an unknown command or a wrong number of words in the tests
    // above. The program then exits with 2.
    return usage();
}
