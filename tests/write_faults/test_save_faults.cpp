// Every file the program writes, written while the disk fills up, while its
// folder refuses writes, and while the last steps of a save fail. Whatever
// happens, the file that was there before must still be there unchanged,
// no half-written file or leftover temporary file may appear, and the save
// must say that it failed. The faults come from the seam of
// save_fault_shim, which stands in front of the C library's file calls.
#include "tests/write_faults/save_fault_shim.h"

#include "core/config_keys.h"
#include "core/global_static.h"
#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/read_user_config.h"
#include "data/copy_extra_images.h"
#include "data/data_cache.h"
#include "data/delete_rows.h"
#include "data/first_run_parse_job.h"
#include "data/folders_save.h"
#include "data/index_export.h"
#include "data/startup_load.h"
#include "data/xml_parse_mame.h"
#include "extradata/extra_docs_make_index.h"
#include "extradata/extra_document_index.h"
#include "launch/availability.h"
#include "listmodel/list_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace vexa;

namespace {

using Snapshot = QMap<QString, QByteArray>;

// Every file under `folder` with its bytes (folders as empty entries).
Snapshot snapshot(const QString &folder)
{
    // Paths are stored relative to `folder`, so snapshots of two different temporary folders can
    // be compared key by key. Hidden and system entries are listed too, because a leftover
    // temporary file may have a dot name and would otherwise go unseen. Folders are entries of
    // their own, so a save that only creates an empty folder still changes the snapshot.
    Snapshot files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path),
                     it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>"));
    }
    return files;
}

// ASSERT_TRUE leaves only the function it stands in, and that function must return void. A failed
// open therefore marks the test as failed, but the `prepare` that called this helper carries on.
void write_file(const QString &path, const QByteArray &bytes)
{
    // QFile does not create missing parent folders, so they are made first; the cases name files
    // in folders that do not exist yet, such as folders/mine.ini.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes reach the disk at the latest when `file` is destroyed on return, so a snapshot
    // taken after `prepare` sees the whole file.
    file.write(bytes);
}

// One row of the table of ways to fail. EverySaveKeepsThePreviousFileAndSaysItFailed runs each
// save once per row, in a fresh folder each time.
struct Fault
{
    // Joined to the name of the save in SCOPED_TRACE, so a failed check tells which pair it
    // belongs to.
    const char *name;
    // One of the Vexa_Fault_Kind values, kept as an int because vexa_fault_arm takes an int.
    int kind;
    // Bytes written before the disk is full; halfway: half of what the
    // save writes when nothing fails.
    long long byte_budget;
};

// A marker, not an amount: real budgets are 0 or more, so -1 cannot be mistaken for one. The test
// replaces it with a computed number before arming and never passes it to the shim.
constexpr long long halfway = -1;

// The two disk-full rows differ in when the failure comes: with a budget of 0 nothing gets
// written, while halfway leaves a partly written file that the save has to clear away.
const Fault faults[] = {
    {"disk full at the first byte", vexa_fault_disk_full, 0},
    {"disk full halfway", vexa_fault_disk_full, halfway},
    {"read-only folder", vexa_fault_read_only, 0},
    {"putting the file in place fails", vexa_fault_rename, 0},
    {"flushing to the device fails", vexa_fault_sync, 0},
};

// One save of the program. `prepare` lays out what was there before (the
// good files that must survive); `save` runs the save and says whether it
// reported success. Faults a save cannot meet (a copy that never flushes)
// are left out by `skip_sync`. A save of several files (an export) may
// have written whole files before the one that failed.
struct SaveCase
{
    // The last two members have defaults, so most cases stop after `save`. Where they are given,
    // they go by position: `false, true` means flushing is tested and several files are allowed.
    const char *name;
    // Must run before `save` and in the same folder, because it sets the current directory and the
    // shared program state that `save` reads.
    std::function<void(const QString &folder)> prepare;
    // Turns whatever the tested function returns into one bool: true only when the save claims to
    // have worked.
    std::function<bool(const QString &folder)> save;
    bool skip_sync = false;
    // Loosens only the check on new files. A file that was there before must keep its bytes under
    // a fault even when this is set.
    bool several_files = false;
};

// Parses the fixture anew on each call, so every case owns its data set and a case that deletes
// rows cannot change what the next one starts from. Gives null when the parse yields nothing.
std::unique_ptr<AllData> fixture_data_set()
{
    auto data = xml_parse_mame::main(QStringLiteral(VEXA_FIXTURES_DIR "/mame_list.xml"));
    return data ? std::make_unique<AllData>(std::move(*data)) : nullptr;
}

// The shared state of a running machine-list program in `folder`.
GlobalVariable &program_in(const QString &folder)
{
    // The filepath functions are not told about `folder`; the current directory is what leads them
    // into it. This has to come before the working folder is created, and the test has to leave
    // the folder again afterwards.
    QDir::setCurrent(folder);
    QDir().mkpath(filepath::working_folder());
    // The state is one object shared by all cases, so each field the cases rely on is set again
    // here instead of trusting what the previous case left.
    GlobalVariable &gv = global_variable();
    gv.gamelist_type = ListKind::Mame;
    const ConfigDefaults defaults = get_configure_file_default_value(ListKind::Mame);
    gv.user_configure_data = ConfigRecord(defaults.values);
    gv.user_configure_data_order = defaults.order;
    install_data_set(gv, fixture_data_set());
    // The folder-file cases put paths of their own temporary folder in here. Without clearing
    // both, a later case would still hold entries for a folder that has been deleted.
    gv.external_index.clear();
    gv.external_index_files_be_edited.clear();
    return gv;
}

// Laid down where a save is about to write. Since it is compared byte for byte afterwards, a
// truncated, replaced or deleted file shows up alike.
const QByteArray old_bytes("the good file the user had\n");

// Building the list runs nothing; the lambdas run later, once for every folder a test makes. They
// may not hold references to locals of this function, and they look up global_variable() when
// called so that they see the state their own `prepare` has just set.
std::vector<SaveCase> save_cases()
{
    std::vector<SaveCase> cases;
    cases.push_back({"configuration",
                     [](const QString &folder) {
                         program_in(folder);
                         write_file(filepath::config_file(ListKind::Mame), old_bytes);
                     },
                     [](const QString &) { return misc_funcs().save_user_configure_just_after_initial(); }});
    cases.push_back({"data cache",
                     [](const QString &folder) {
                         program_in(folder);
                         write_file(filepath::cache_data(ListKind::Mame), old_bytes);
                     },
                     [](const QString &) {
                         return save_data_cache(*global_variable().all_data, filepath::cache_data(ListKind::Mame));
                     }});
    // The one case with no earlier file at the target: under a fault the check is that no cache
    // appears at all. The copied roms.xml belongs to the state before the save, so it must survive
    // too.
    cases.push_back({"data cache of the first run",
                     [](const QString &folder) {
                         program_in(folder);
                         QFile::copy(QStringLiteral(VEXA_FIXTURES_DIR "/mame_list.xml"),
                                     QDir(filepath::working_folder()).filePath(QStringLiteral("roms.xml")));
                     },
                     [](const QString &) {
                         FirstRunParseJob job;
                         job.xml_path = QDir(filepath::working_folder()).filePath(QStringLiteral("roms.xml"));
                         job.cache_path = filepath::cache_data(ListKind::Mame);
                         // Stays false throughout, so the job is not cancelled and a result other
                         // than Saved comes from the fault.
                         const std::atomic<bool> cancel{false};
                         return run_first_run_parse_job(job, cancel) == FirstRunParseResult::Saved;
                     }});
    // Only DataSetSaved counts as success; any other outcome is taken as the save saying that it
    // failed.
    cases.push_back({"data cache after deleting rows",
                     [](const QString &folder) {
                         program_in(folder);
                         write_file(filepath::cache_data(ListKind::Mame), old_bytes);
                     },
                     [](const QString &) {
                         return delete_current_rows_in_game_list(global_variable(), QStringList{QStringLiteral("mslug")},
                                                                 false, filepath::cache_data(ListKind::Mame))
                                == DeleteRowsOutcome::DataSetSaved;
                     }});
    cases.push_back({"availability cache",
                     [](const QString &folder) {
                         program_in(folder);
                         write_file(filepath::cache_available(ListKind::Mame), old_bytes);
                     },
                     [](const QString &) {
                         return save_available_cache({QStringLiteral("mslug")}, filepath::cache_available(ListKind::Mame));
                     }});
    cases.push_back({"folder file",
                     [](const QString &folder) {
                         GlobalVariable &gv = program_in(folder);
                         const QString path = QDir(folder).filePath(QStringLiteral("folders/mine.ini"));
                         write_file(path, old_bytes);
                         // The index in memory differs from the old bytes on disk, so a save that
                         // works has to change the file. Listing the path as edited is what hands
                         // it to save_edited_files.
                         gv.external_index.insert(path, {{QStringLiteral("ROOT_FOLDER"), {QStringLiteral("mslug")}},
                                                         {QStringLiteral("FOLDER_SETTINGS"), {}}});
                         gv.external_index_files_be_edited = {path};
                     },
                     [](const QString &) { return folders_save::save_edited_files(global_variable()).isEmpty(); }});
    // The lines are built inside `save`, from the data set that `prepare` installed, and only the
    // write decides the result.
    cases.push_back({"list export",
                     [](const QString &folder) {
                         program_in(folder);
                         write_file(filepath::out_txt(), old_bytes);
                     },
                     [](const QString &) {
                         const QStringList lines = list_export::lines({QStringLiteral("mslug"), QStringLiteral("mslugb")}, true,
                                                                      {QStringLiteral("#id"), QStringLiteral("description")},
                                                                      *global_variable().all_data);
                         return list_export::write(filepath::out_txt(), lines, true);
                     }});
    // An old year.ini waits in the output folder. New files may be left there when the export
    // stops partway, but year.ini itself must still hold its old bytes.
    cases.push_back({"export of the internal index",
                     [](const QString &folder) {
                         program_in(folder);
                         write_file(QDir(filepath::out_folder()).filePath(QStringLiteral("year.ini")), old_bytes);
                     },
                     [](const QString &) { return export_all_internal_index(global_variable(), filepath::out_folder()).ok; },
                     false, true});
    cases.push_back({"export of the folder files",
                     [](const QString &folder) {
                         GlobalVariable &gv = program_in(folder);
                         write_file(QDir(filepath::out_folder()).filePath(QStringLiteral("mine.ini")), old_bytes);
                         // This key names a mine.ini directly in `folder`, which exists only in
                         // memory. The file with the old bytes is the one of the same name in the
                         // output folder, where the export is sent.
                         gv.external_index.insert(QDir(folder).filePath(QStringLiteral("mine.ini")),
                                                  {{QStringLiteral("ROOT_FOLDER"), {QStringLiteral("mslug"), QStringLiteral("gone")}},
                                                   {QStringLiteral("FOLDER_SETTINGS"), {}}});
                     },
                     [](const QString &) {
                         return export_all_external_index_and_clean(global_variable(), filepath::out_folder()).ok;
                     },
                     false, true});
    cases.push_back({"index cache",
                     [](const QString &folder) {
                         program_in(folder);
                         write_file(filepath::document_index_cache(ListKind::Mame, QStringLiteral("history.dat")), old_bytes);
                     },
                     [](const QString &) {
                         const DocumentIndex index{{QStringLiteral("mslug"), 0}, {QStringLiteral("mslugb"), 0}};
                         return extra_document_index::save(
                             filepath::document_index_cache(ListKind::Mame, QStringLiteral("history.dat")), {index, {}});
                     }});
    // The index build tells the user nothing, by design; what it did shows
    // in the cache, which holds the new index only when the save worked.
    cases.push_back({"index caches of the index build",
                     [](const QString &folder) {
                         GlobalVariable &gv = program_in(folder);
                         const QString dat = QDir(folder).filePath(QStringLiteral("docs/history.dat"));
                         write_file(dat, "$info=mslug,mslugb\n$bio\nMetal Slug\n$end\n");
                         // Points the build at the document just written; without it the build
                         // would go by the default setting.
                         gv.user_configure_data.set(QStringLiteral("history.dat_path"), ConfigValue::text(dat));
                         write_file(filepath::document_index_cache(ListKind::Mame, QStringLiteral("history.dat")), old_bytes);
                     },
                     [](const QString &) {
                         const Document_index_build build = build_document_indexes(
                             ListKind::Mame, global_variable().user_configure_data, filepath::working_folder());
                         const auto cached = extra_document_index::load(
                             filepath::document_index_cache(ListKind::Mame, QStringLiteral("history.dat")));
                         // Three things must hold: exactly one index was built, the cache can be
                         // loaded, and it equals what was built. The old bytes put at the cache
                         // path must not pass as that index, so a failed save gives false here.
                         return build.built.size() == 1 && cached && cached->index == build.built.front().index;
                     }});
    // Blanks the folder and ZIP setting of every image type and then fills in one source for snap,
    // so that no other type can add files and the count of copied pictures stays predictable.
    const auto picture_config = [](const QString &folder, bool from_zip) {
        ConfigRecord config;
        for (const QString &type : image_types()) {
            config.set(type + QStringLiteral("_path"), ConfigValue::text(QString()));
            config.set(type + QStringLiteral(".zip_path"), ConfigValue::text(QString()));
        }
        if (from_zip)
            config.set(QStringLiteral("snap.zip_path"),
                       ConfigValue::text(QStringLiteral(VEXA_FIXTURES_DIR "/write_faults/snap.zip")));
        else
            config.set(QStringLiteral("snap_path"), ConfigValue::text(QDir(folder).filePath(QStringLiteral("pictures"))));
        return config;
    };
    // `from_zip` and `picture_config` are captured by value because the lambdas outlive both this
    // loop and the function.
    for (const bool from_zip : {false, true}) {
        cases.push_back({from_zip ? "pictures copied from a ZIP archive" : "pictures copied from a folder",
                         [](const QString &folder) {
                             program_in(folder);
                             write_file(QDir(folder).filePath(QStringLiteral("pictures/mslug.png")),
                                        QByteArray(4096, 'p'));
                             // mslugb already has a picture at the destination, which the copy
                             // must leave alone while it adds the one for mslug.
                             write_file(QDir(filepath::out_folder()).filePath(QStringLiteral("snap/mslugb.png")), old_bytes);
                         },
                         [picture_config, from_zip](const QString &folder) {
                             // Both machines are asked for but one copy is expected: in the folder
                             // case pictures/ holds mslug.png and nothing for mslugb. The flags
                             // after this lambda leave out the flush fault for the folder copy and
                             // keep it for the ZIP archive.
                             const CopyImagesResult result =
                                 copy_extra_images({QStringLiteral("mslug"), QStringLiteral("mslugb")}, ListKind::Mame,
                                                   picture_config(folder, from_zip), filepath::out_folder());
                             return result.copied == 1 && !result.stopped;
                         },
                         !from_zip, true});
    }
    return cases;
}

// Cleans up what a test changes for the whole process. An ASSERT that leaves a test early skips
// the rest of its body, so the disarming and the way back to the first directory are repeated in
// TearDown.
class SaveFaults : public ::testing::Test
{
protected:
    void SetUp() override { previous_ = QDir::currentPath(); }
    void TearDown() override
    {
        vexa_fault_disarm();
        QDir::setCurrent(previous_);
    }
    QString previous_;
};

// The seam must really be in front of the C library, or every test below
// would pass without a single fault.
TEST_F(SaveFaults, TheSeamMakesWritesFail)
{
    QTemporaryDir dir;
    // A budget of 0 makes the very first byte fail, while opening the file must still work, as it
    // does on a full disk.
    vexa_fault_arm(vexa_fault_disk_full, qPrintable(dir.path()), 0);
    QFile file(dir.filePath(QStringLiteral("probe")));
    // Unbuffered sends the write straight on, so its result is the result of the file call. With
    // Qt's buffer, write() would accept the byte and the failure would show only on flushing.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(file.write("x", 1), -1);
    vexa_fault_disarm();
    // Read after disarming, here and in the main test, so the shim must keep its count past
    // vexa_fault_disarm().
    EXPECT_GT(vexa_fault_hits(), 0);
}

// What a save writes when nothing fails: the files it leaves in a fresh
// copy of the same folder.
Snapshot clean_result(const SaveCase &save, const QString &previous)
{
    // Must be called while nothing is armed. Whether the save reports success is not looked at
    // here; WithoutAFaultEverySaveWrites checks that.
    QTemporaryDir dir;
    save.prepare(dir.path());
    save.save(dir.path());
    const Snapshot result = snapshot(dir.path());
    // Leaves the folder before `dir` is destroyed, so the process is not left standing in a
    // deleted directory.
    QDir::setCurrent(previous);
    return result;
}

// The bytes a save wrote: its new and changed files.
long long bytes_written(const Snapshot &before, const Snapshot &after)
{
    // A changed file counts with its full new size, not the difference. If one file grows from 27
    // to 100 bytes and a new one has 50, the total is 150. A new folder adds the 8 bytes of its
    // "<folder>" marker.
    long long total = 0;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        if (before.value(it.key()) != it.value())
            total += it.value().size();
    return total;
}

// For each save, one run without a fault gives the reference, then each fault gets a fresh folder:
// prepare, snapshot, arm, save, disarm, compare. The reference serves twice, to work out the
// halfway budget and to recognise files that were written whole.
TEST_F(SaveFaults, EverySaveKeepsThePreviousFileAndSaysItFailed)
{
    for (const SaveCase &save : save_cases()) {
        const Snapshot clean = clean_result(save, previous_);
        for (const Fault &fault : faults) {
            if (save.skip_sync && fault.kind == vexa_fault_sync)
                continue;
            SCOPED_TRACE(std::string(save.name) + ", " + fault.name);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            save.prepare(dir.path());
            // Taken after `prepare` and before arming, so the laid-out files are complete and
            // count as what must survive.
            const Snapshot before = snapshot(dir.path());

            // A clean run that adds one picture of 4096 bytes gives a budget of 2048. The lower
            // limit of 1 keeps a tiny save from halving to 0, which would only repeat the
            // first-byte fault.
            const long long budget =
                fault.byte_budget == halfway ? std::max(1LL, bytes_written(before, clean) / 2) : fault.byte_budget;
            // The canonical path has its symbolic links resolved, as the system reports the
            // current directory. Paths built from that directory then match the armed folder even
            // if the temporary folder is reached through a link.
            vexa_fault_arm(fault.kind, qPrintable(QDir(dir.path()).canonicalPath()), budget);
            const bool reported_success = save.save(dir.path());
            // Comes before the checks so that reading the folder, and removing it at the end of
            // the round, are not made to fail as well.
            vexa_fault_disarm();

            // Guards against an empty pass: a save that never made the failing call would prove
            // nothing.
            EXPECT_GT(vexa_fault_hits(), 0) << "the fault never happened";
            EXPECT_FALSE(reported_success);
            const Snapshot after = snapshot(dir.path());
            // Covers deleted files as well, since a missing key gives empty bytes, which differ
            // from the old contents.
            for (auto it = before.constBegin(); it != before.constEnd(); ++it)
                EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key()) << " changed";
            // For a save of a single file even a new folder counts as left behind. For several
            // files, a new entry must match the clean run byte for byte, so a file cut short is
            // still caught.
            for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
                if (before.contains(it.key()))
                    continue;
                // A new file may only be one a save of several files wrote
                // whole before it failed; anything else is a leftover.
                EXPECT_TRUE(save.several_files && clean.value(it.key()) == it.value())
                    << qPrintable(it.key()) << " was left behind";
            }
            QDir::setCurrent(previous_);
        }
    }
}

// Without a fault, the same saves succeed and change the folder, so the
// cases above test saves that really write.
TEST_F(SaveFaults, WithoutAFaultEverySaveWrites)
{
    for (const SaveCase &save : save_cases()) {
        SCOPED_TRACE(save.name);
        QTemporaryDir dir;
        save.prepare(dir.path());
        // Needed besides the reported success: a save that says true but writes nothing would
        // leave the two snapshots equal.
        const Snapshot before = snapshot(dir.path());
        EXPECT_TRUE(save.save(dir.path()));
        EXPECT_NE(snapshot(dir.path()), before);
        QDir::setCurrent(previous_);
    }
}

} // namespace
