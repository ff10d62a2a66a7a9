/*
 * Times two things a user waits for: finding out which sets the ROM folders hold, and starting an
 * emulator from the list. Both benches load a cache into the shared state inside a temporary
 * program folder, point the configuration at a small shell script in place of MAME, and drive the
 * real main window. The scan is also timed without the window, against a plain directory listing,
 * before the window is made.
 */
#include "bench/bench_launch.h"

#include "bench/bench_util.h"
#include "core/config_keys.h"
#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "data/data_cache.h"
#include "data/startup_load.h"
#include "gamelist/game_list_table_interface.h"
#include "gamelist/ui_game_list_table_1_level_9.h"
#include "launch/emulator_start.h"
#include "launch/rom_scan.h"
#include "shell/launch_link.h"
#include "shell/ui_main_window.h"
#include "shell/ui_root_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vexa;

namespace {

// Loads the cache into the shared state, with the list kind it holds, and
// makes `folder` the program folder.
bool load(const QString &cache, const QString &folder)
{
    std::optional<AllData> data = read_data_cache(cache);
    if (!data) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(cache));
        return false;
    }
    // This moves the whole process, so a relative cache path must have been read by now.
    QDir::setCurrent(folder);
    QDir().mkpath(filepath::working_folder());
    GlobalVariable &gv = global_variable();
    // The kind is read from the data before the data is moved away below, and it decides which
    // default configuration is taken.
    gv.gamelist_type = data->dict_data.xml.isEmpty() ? ListKind::Mame : ListKind::SoftwareList;
    const ConfigDefaults defaults = get_configure_file_default_value(gv.gamelist_type);
    gv.user_configure_data = ConfigRecord(defaults.values);
    gv.user_configure_data_order = defaults.order;
    gv.user_configure_data.set(QStringLiteral("use_shell"), ConfigValue::boolean(false));
    install_data_set(gv, std::make_unique<AllData>(std::move(*data)));
    load_availability_and_hide_lists(gv);
    return true;
}

// The shared state learns of the window before its contents are built. The window is returned
// unshown, with its first events handled, and the caller deletes it.
RootWindow *main_window()
{
    auto *root = new RootWindow;
    global_variable().root_window = root;
    root->resize(1400, 900);
    ui_main_window::main(root);
    QCoreApplication::processEvents();
    return root;
}

// Returns the path, or a null string when the file cannot be opened. The file is closed before it
// is made executable, so the whole script is on disk when a process starts it.
QString write_script(const QString &path, const QByteArray &body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// The same folders as the scan lists, read with nothing but readdir.
qint64 bare_listing(const QStringList &folders, bool software)
{
    // Counts what readdir gives, "." and ".." included. For software, a folder with two list
    // folders of three files each gives 4 + 5 + 5 = 14.
    qint64 entries = 0;
    for (const QString &folder : folders) {
        DIR *dir = opendir(QFile::encodeName(folder).constData());
        // A folder that cannot be opened counts as nothing.
        if (!dir)
            continue;
        QStringList lists;
        while (const dirent *entry = readdir(dir)) {
            ++entries;
            // The entry's own type saves a stat call for each name. Skipping names with a leading
            // dot keeps "." and ".." from being listed again.
            if (software && entry->d_type == DT_DIR && entry->d_name[0] != '.')
                lists << folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
        }
        // Closed before going down, so only one directory is open at a time.
        closedir(dir);
        // Passing false ends the descent after one level.
        if (software)
            entries += bare_listing(lists, false);
    }
    return entries;
}

} // namespace

int bench_scan_main(int argc, char **argv)
{
    bench::use_offscreen_unless_set();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QStringList folders;
    // Made absolute before load() changes the current folder, or relative arguments would point
    // into the temporary one.
    for (const QString &folder : args.mid(3))
        folders << QDir(folder).absolutePath();
    QTemporaryDir program_folder;
    if (!load(args.value(2), program_folder.path()))
        return 1;
    GlobalVariable &gv = global_variable();
    const bool software = !gv.is_mame();
    const auto scan = [&](bool merged) {
        return software ? scan_software_folders(folders, gv.set_data(), gv.dict_data(), merged)
                        : scan_machine_folders(folders, gv.set_data(), gv.dict_data(), merged);
    };

    qint64 listed = 0;
    const double bare_ms = bench::median_ms(5, [&] { listed = bare_listing(folders, software); });
    QSet<QString> split, merged;
    const double split_ms = bench::median_ms(5, [&] { split = scan(false); });
    const double merged_ms = bench::median_ms(5, [&] { merged = scan(true); });
    bench::print_value("folder_entries", static_cast<double>(listed));
    bench::print_value("split_available", split.size());
    bench::print_value("merged_available", merged.size());
    bench::print_value("bare_listing_ms", bare_ms);
    bench::print_value("scan_split_ms", split_ms);
    bench::print_value("scan_merged_ms", merged_ms);
    // The goal is stated against the bare listing of the same folders.
    bench::print_value("scan_split_over_bare", split_ms / bare_ms);
    bench::print_value("scan_merged_over_bare", merged_ms / bare_ms);

    // The menu command, with a MAME that answers "-showconfig" at once, so
    // the figure is the program's own part.
    QByteArray rompath;
    // Folders "/a" and "/b" become "/a;/b". The single quotes in the script keep the shell from
    // taking the semicolon as the end of the command.
    for (const QString &folder : folders)
        rompath += (rompath.isEmpty() ? "" : ";") + QFile::encodeName(folder);
    const QString mame = write_script(program_folder.filePath(QStringLiteral("mame.sh")),
                                      "echo 'rompath " + rompath + "'\n");
    gv.user_configure_data.set(QStringLiteral("mame_path"), ConfigValue::text(mame));
    RootWindow *root = main_window();
    root->show();
    QCoreApplication::processEvents();
    const double menu_ms = bench::median_ms(5, [] { launch_link::gamelist_available_refresh(true); });
    bench::print_value("menu_available", gv.available_set.size());
    bench::print_value("menu_command_ms", menu_ms);
    // Widgets must be gone before the application object, which ends with this function.
    delete root;
    return 0;
}

int bench_launch_overhead_main(int argc, char **argv)
{
    bench::use_offscreen_unless_set();
    QApplication app(argc, argv);
    QTemporaryDir program_folder;
    if (argc < 3 || !load(QString::fromLocal8Bit(argv[2]), program_folder.path()))
        return 1;
    GlobalVariable &gv = global_variable();
    const QString emulator = write_script(program_folder.filePath(QStringLiteral("emu.sh")), "exit 0\n");
    gv.user_configure_data.set(QStringLiteral("mame_path"), ConfigValue::text(emulator));
    RootWindow *root = main_window();
    root->show();
    QCoreApplication::processEvents();
    // The start call below belongs to this table class, and the first id needs at least one entry;
    // without either there is nothing to time.
    auto *table = dynamic_cast<GameList_9 *>(gv.the_showing_table);
    if (!table || gv.machine_dict().empty())
        return 1;
    const QString id = gv.machine_dict().id(0);
    if (!gv.is_mame()) {
        // The part of the id before the first space names the folder: "abc xyz" gives "abc".
        const QString folder = filepath::emu_sl_folder() + QLatin1Char('/') + id.section(QLatin1Char(' '), 0, 0);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/1.txt"));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("%mame%\n%xml:software%\n");
    }

    QElapsedTimer timer;
    qint64 started_ns = -1;
    set_emulator_started_probe([&] { started_ns = timer.nsecsElapsed(); });
    std::vector<double> samples;
    for (int i = 0; i < 20; ++i) {
        // Cleared each round, so a start that does not happen cannot pass for the one before.
        started_ns = -1;
        timer.start();
        // Through the table's own post; the plain start of a software item
        // runs its list's command file 1, so both kinds start MAME's path.
        table->new_func_start_game(id, -1, true);
        // Looked at as soon as the call returns, so the probe must have been called within it.
        if (started_ns < 0) {
            std::fprintf(stderr, "the emulator did not start\n");
            return 1;
        }
        samples.push_back(started_ns / 1e6);
    }
    set_emulator_started_probe(nullptr);
    std::sort(samples.begin(), samples.end());
    // The mean of the 10th and 11th of the 20 sorted samples; the indexes go with the loop's
    // count.
    bench::print_value("launch_overhead_ms", (samples[9] + samples[10]) / 2);
    bench::print_value("launch_overhead_max_ms", samples.back());
    delete root;
    return 0;
}
