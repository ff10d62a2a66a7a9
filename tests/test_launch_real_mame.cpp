// Launching and the availability scan against the real MAME 0.251, as a
// user meets them. Skipped where MAME is not installed.

#include "launch_test_support.h"
#include "real_mame_data.h"

#include "data/data_cache.h"
#include "data/startup_load.h"
#include "launch/availability.h"
#include "launch/emulator_start.h"
#include "launch/mame_queries.h"
#include "shell/ui_bios_chooser.h"

#include <QTimer>

using namespace vexa;
using namespace launch_test;

namespace {

// The cache made from the real MAME's list as the data set; false when it
// was not made or is of another cache format than this build reads.
bool install_real_cache(const char *name, ListKind kind)
{
    // An empty path and a cache that cannot be read both end as nullopt, so the caller has a
    // single case to skip on.
    const QString path = real_mame::data_file(name);
    std::optional<AllData> data = path.isEmpty() ? std::nullopt : read_data_cache(path);
    if (!data)
        return false;
    // The list kind and the data are set together, and only after the cache was read, so a failed
    // read leaves the global state as it was.
    global_variable().gamelist_type = kind;
    global_variable().all_data = std::make_unique<AllData>(std::move(*data));
    return true;
}

// Every test here starts the installed program, with a temporary folder as its home and working
// folder.
class RealMame : public LaunchFixture
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, before the base fixture is set up. TearDown still
        // runs after a skip, so it must cope with that state.
        if (!real_mame::installed())
            GTEST_SKIP() << "no MAME at " << real_mame::program().toStdString();
        LaunchFixture::SetUp();
        // MAME reads its settings from $HOME/.mame and writes into its
        // working folder: both are this test's own.
        old_home_ = qgetenv("HOME");
        // Child processes inherit the environment, so a MAME started later sees this folder as its
        // home.
        qputenv("HOME", dir_.path().toLocal8Bit());
        config().set("mame_path", ConfigValue::text(real_mame::program()));
        config().set("mame_working_directory", ConfigValue::text(dir_.path()));
        config().set("use_shell", ConfigValue::boolean(false));
        config().set("show_error_info", ConfigValue::boolean(true));
    }
    void TearDown() override
    {
        // The array is null when HOME was not set, and also when SetUp was skipped before it was
        // read; in both cases there is nothing to put back.
        if (!old_home_.isNull())
            qputenv("HOME", old_home_);
        // After a skip the base SetUp never ran, so its TearDown must not run either.
        if (root_)
            LaunchFixture::TearDown();
    }
    QByteArray old_home_;
};

TEST_F(RealMame, ShowconfigGivesTheRompathWithHome)
{
    const QString rompath = get_rompath_from_command_line();
    // MAME prints its default path with the variable unexpanded and entries parted by semicolons;
    // the folder list below must hold the expanded form.
    EXPECT_TRUE(rompath.startsWith(QStringLiteral("$HOME/mame/roms;"))) << qPrintable(rompath);
    const QStringList folders = get_roms_folder_list();
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(), dir_.path() + QStringLiteral("/mame/roms"));
}

TEST_F(RealMame, ScanFindsExactlyTheArchivesAndFoldersAndSurvivesARestart)
{
    if (!install_real_cache("cache_data.bin", ListKind::Mame))
        GTEST_SKIP() << "no machine cache of the real MAME (made by ctest's RealMameData step)";
    GlobalVariable &gv = global_variable();

    const QString roms = dir_.path() + QStringLiteral("/mame/roms/");
    // Empty files are enough, because the scan goes by names and does not open the archives.
    write_file(roms + "puckman.zip", "");
    // Upper case in both name and suffix: the result must still be the machine id "sf2".
    write_file(roms + "SF2.ZIP", "");
    write_file(roms + "not_a_machine.zip", "");
    QDir().mkpath(roms + "neogeo");
    // A folder counts under its full name, so this one must not be cut at the first dot and taken
    // for mslug.
    QDir().mkpath(roms + "mslug.chd.d");

    const QSet<QString> split = get_files_names_in_rompath(false);
    EXPECT_EQ(split, (QSet<QString>{"puckman", "sf2", "neogeo"}));

    // With merged sets a parent's archive also holds its clones, so each clone of a found parent
    // counts as present.
    const QSet<QString> merged = get_files_names_in_rompath(true);
    QSet<QString> expected = split;
    for (const char *parent : {"puckman", "sf2", "neogeo"})
        for (const QString &clone : gv.dict_data().parent_to_clone.value(QString::fromLatin1(parent)))
            expected.insert(clone);
    EXPECT_EQ(merged, expected);
    // Fixed examples back up the computed set: with an empty clone table, expected and merged
    // would both equal split and the comparison above would still pass. There is no pacman.zip;
    // pacman is found as a clone of puckman.
    EXPECT_TRUE(merged.contains(QStringLiteral("pacman")));
    EXPECT_TRUE(merged.contains(QStringLiteral("sf2ua")));
    EXPECT_FALSE(merged.contains(QStringLiteral("mslug")));

    scan_available_gamelist(true);
    EXPECT_EQ(gv.available_set, merged);
    // Each machine belongs to one of the two sets, so their sizes must add up to the full set.
    EXPECT_EQ(gv.available_set.size() + gv.unavailable_set.size(), gv.set_data().all_set.size());
    // The next start reads the sets back from the cache.
    gv.available_set.clear();
    // Clearing both sets stands in for a restart, so what follows can come only from what the scan
    // saved.
    gv.unavailable_set.clear();
    load_availability_and_hide_lists(gv);
    EXPECT_EQ(gv.available_set, merged);
    EXPECT_FALSE(gv.unavailable_set.contains(QStringLiteral("pacman")));
}

TEST_F(RealMame, SoftwareScanFindsItemsInTheirListFolders)
{
    if (!install_real_cache("cache_data_sl.bin", ListKind::SoftwareList))
        GTEST_SKIP() << "no software-list cache of the real MAME (made by ctest's RealMameData step)";
    GlobalVariable &gv = global_variable();

    const QString roms = dir_.path() + QStringLiteral("/mame/roms/");
    // The folder name and the file name together form the id: nes/smb.zip becomes "nes smb".
    write_file(roms + "nes/smb.zip", "");
    write_file(roms + "smb.zip", "");            // not in a list folder
    write_file(roms + "gameboy/tetris.7z", "");
    const QSet<QString> split = get_files_names_in_rompath_sl(false);
    EXPECT_EQ(split, (QSet<QString>{"nes smb", "gameboy tetris"}));
    const QSet<QString> merged = get_files_names_in_rompath_sl(true);
    // Given a set, contains tests for a subset, so merging may add items but not lose any.
    EXPECT_TRUE(merged.contains(split));
    for (const QString &clone : gv.dict_data().parent_to_clone.value(QStringLiteral("nes smb")))
        EXPECT_TRUE(merged.contains(clone)) << qPrintable(clone);
}

TEST_F(RealMame, BiosSetsOfANeoGeoGame)
{
    // nullopt means that the query failed, while an empty list means that the machine has no BIOS
    // sets; mslug, pong and the unknown machine cover the three outcomes.
    const std::optional<QStringList> bios = get_bios_list(QStringLiteral("mslug"));
    ASSERT_TRUE(bios);
    EXPECT_TRUE(bios->contains(QStringLiteral("euro")));
    EXPECT_TRUE(bios->contains(QStringLiteral("unibios40")));
    EXPECT_EQ(get_uni_bios_last(QStringLiteral("mslug")), QStringLiteral("unibios40"));
    EXPECT_EQ(get_bios_list(QStringLiteral("pong")), QStringList());
    QString why;
    // The last argument receives MAME's own message, which must reach the caller along with the
    // nullopt.
    EXPECT_EQ(get_bios_list(QStringLiteral("no_such_machine_x"), QString(), QString(), &why), std::nullopt);
    EXPECT_TRUE(why.contains(QStringLiteral("No matching machines found for 'no_such_machine_x'"))) << qPrintable(why);
}

// Ctrl+B on pong, which has no BIOS sets: no empty chooser, a box says so.
TEST_F(RealMame, BiosChooserOfAMachineWithoutBiosSetsSaysSo)
{
    global_variable().current_item = QStringLiteral("pong");
    bool chooser_opened = false;
    QTimer watch;
    // If a chooser did open and block in its own event loop, this timer would still fire there,
    // note it and close it, so the test would fail rather than hang.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("bios_chooser") && window->isVisible()) {
                chooser_opened = true;
                window->close();
            }
    });
    watch.start(20);
    show_bios_chooser();
    watch.stop();
    EXPECT_FALSE(chooser_opened);
    const QList<QMessageBox *> boxes = open_boxes("notice_box");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->text().startsWith(QStringLiteral("pong 没有可选的 BIOS"))) << qPrintable(boxes[0]->text());
}

TEST_F(RealMame, InformationText)
{
    // The machine needs no ROMs, so the answer does not depend on the empty ROM folder of the
    // test.
    const MameInfo info = mame_info(QStringLiteral("pong"), {QStringLiteral("-listroms")});
    EXPECT_TRUE(info.error.isEmpty());
    EXPECT_TRUE(info.lines.contains(QStringLiteral("No ROMs required for driver \"pong\".")))
        << qPrintable(info.lines.join('\n'));
}

TEST_F(RealMame, MissingRomsShowMamesReasonAfterTheWindowCameBack)
{
    // The test's home holds no ROM files, so MAME stops at once with an error, and "-video none"
    // keeps it from opening a window.
    call_mame(QStringLiteral("pacman"), {QStringLiteral("-video"), QStringLiteral("none")}, true);
    const QList<QMessageBox *> boxes = stderr_boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->text().contains(QStringLiteral("Required files are missing"))) << qPrintable(boxes[0]->text());
    EXPECT_TRUE(root_->isVisible());
}

TEST_F(RealMame, MachineWithoutRomsRunsThroughACommandFileAndTheWindowComesBack)
{
    // Each "command" line gives one argument, so an option and its value take two lines. MAME ends
    // by itself after one emulated second, without picture or sound.
    write_file(".vexa/emu/0.txt", "%mame%\n%machine%\ncommand -seconds_to_run\ncommand 1\n"
                                  "command -video\ncommand none\ncommand -sound\ncommand none\n");
    bool hidden = false;
    QTimer probe;
    // The |= keeps a single sighting: the window is visible again by the time start_game returns,
    // so its state must be sampled while the game runs.
    QObject::connect(&probe, &QTimer::timeout, [&] { hidden |= !root_->isVisible(); });
    probe.start(50);
    start_game(QStringLiteral("mame"), 0, QStringLiteral("pong"), {}, true, false);
    probe.stop();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(root_->isVisible());
    EXPECT_EQ(focus_calls_, 1) << "the showing table gets the focus back";
    EXPECT_TRUE(stderr_boxes().isEmpty());
}

} // namespace
