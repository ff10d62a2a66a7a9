/*
 * Deletes rows from a small game list and checks what is left in the cache file on disk. The
 * fixture builds six machines in memory and saves them to a temporary folder; a test then passes
 * that data, a list of ids, a flag that turns the list into the rows to keep, and the cache path.
 * Results are read back from the file, while the data in memory is expected to stay whole.
 */
#include "core/global_variable.h"
#include "data/data_cache.h"
#include "data/delete_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// pacman (parent) with clones puckman and pacmanf; galaga alone; sf2 with
// clone sf2ce; nes/snes software lists for the list map.
std::unique_ptr<AllData> small_data_set()
{
    auto data = std::make_unique<AllData>();
    data->columns = {"status", "description"};
    // The 2 matches the two names in columns and the two values given for each row below.
    data->machine_dict.reset(2);
    for (const char *id : {"pacman", "puckman", "pacmanf", "galaga", "sf2", "sf2ce"})
        data->machine_dict.add_row(id, {"good", QString(id).toUpper()});
    data->machine_dict.finish();
    data->set_data.clone_set = {"puckman", "pacmanf", "sf2ce"};
    // Only clone_set is filled by hand. This call needs it and the finished rows, and supplies the
    // all_set and parent_set that the tests read.
    complete_sets(*data);
    // These two maps mirror each other and must agree with clone_set, or the expected results no
    // longer follow from one data set.
    data->dict_data.clone_to_parent = {{"puckman", "pacman"}, {"pacmanf", "pacman"}, {"sf2ce", "sf2"}};
    data->dict_data.parent_to_clone = {{"pacman", {"puckman", "pacmanf"}}, {"sf2", {"sf2ce"}}};
    data->dict_data.xml = {{"one", {"galaga"}}, {"two", {"sf2", "pacman"}}};
    // An index entry pairs its own id list with optional children. The set categories use the list
    // and have no children; year leaves the list empty and sorts ids under each year.
    data->internal_index.insert("all_set", {data->machine_dict.ids(), std::nullopt});
    data->internal_index.insert("clone_set", {{"puckman", "pacmanf", "sf2ce"}, std::nullopt});
    data->internal_index.insert("year", {{}, QMap<QString, QStringList>{{"1980", {"pacman", "puckman", "pacmanf"}},
                                                                       {"1981", {"galaga"}},
                                                                       {"1991", {"sf2", "sf2ce"}}}});
    return data;
}

class DeleteRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gv.all_data = small_data_set();
        cache = dir.filePath("cache_data.bin");
        ASSERT_TRUE(save_data_cache(*gv.all_data, cache));
    }

    // Reads the file afresh on each call, so a test sees what was written and not what gv holds.
    // The value is taken unchecked, so the cache must exist.
    AllData saved() const { return read_data_cache(cache).value(); }

    QTemporaryDir dir;
    QString cache;
    GlobalVariable gv;
};

TEST_F(DeleteRows, RemovesListedRowsAndEverythingThatNamesThem)
{
    const AllData before = *gv.all_data;
    // An id that is not in the data set does not stop the others from being deleted.
    const auto outcome = delete_current_rows_in_game_list(gv, QStringList{"pacman", "sf2ce", "unknown"}, false, cache);
    ASSERT_EQ(outcome, DeleteRowsOutcome::DataSetSaved);
    const AllData after = saved();
    EXPECT_EQ(after.machine_dict.ids(), QStringList({"galaga", "pacmanf", "puckman", "sf2"}));
    EXPECT_EQ(after.set_data.all_set, QSet<QString>({"galaga", "pacmanf", "puckman", "sf2"}));
    EXPECT_EQ(after.set_data.clone_set, QSet<QString>({"puckman", "pacmanf"}));
    // The clones of the deleted pacman do not become parents, and sf2 stays a parent after losing
    // its only clone.
    EXPECT_EQ(after.set_data.parent_set, QSet<QString>({"galaga", "sf2"}));
    // Clones whose parent went keep their entry.
    EXPECT_EQ(after.dict_data.clone_to_parent,
              (QHash<QString, QString>{{"puckman", "pacman"}, {"pacmanf", "pacman"}}));
    // The pacman key stays because its clones remain, though pacman itself is gone; sf2 drops out
    // because its clone list became empty.
    EXPECT_EQ(after.dict_data.parent_to_clone, (QHash<QString, QStringList>{{"pacman", {"puckman", "pacmanf"}}}));
    EXPECT_EQ(after.dict_data.xml, (QMap<QString, QSet<QString>>{{"one", {"galaga"}}, {"two", {"sf2"}}}));
    EXPECT_EQ(after.internal_index.value("year").children->value("1991"), QStringList({"sf2"}));
    EXPECT_EQ(after.internal_index.value("clone_set").gamelist, QStringList({"puckman", "pacmanf"}));
    // The running program keeps its data set until it ends.
    EXPECT_EQ(gv.all_data->machine_dict.ids(), before.machine_dict.ids());
}

TEST_F(DeleteRows, ReverseKeepsOnlyTheListedRowsAndCleansTheIndex)
{
    ASSERT_EQ(delete_current_rows_in_game_list(gv, QStringList{"galaga"}, true, cache), DeleteRowsOutcome::DataSetSaved);
    const AllData after = saved();
    EXPECT_EQ(after.machine_dict.ids(), QStringList({"galaga"}));
    EXPECT_TRUE(after.dict_data.clone_to_parent.isEmpty());
    EXPECT_TRUE(after.dict_data.parent_to_clone.isEmpty());
    // List two held only sf2 and pacman, so it disappears with them.
    EXPECT_EQ(after.dict_data.xml.keys(), QStringList({"one"}));
    // Emptied categories and children are gone.
    EXPECT_FALSE(after.internal_index.contains("clone_set"));
    EXPECT_EQ(after.internal_index.value("year").children->keys(), QStringList({"1981"}));
}

TEST_F(DeleteRows, DeletingEverythingRemovesTheCache)
{
    const QStringList all = gv.all_data->machine_dict.ids();
    EXPECT_EQ(delete_current_rows_in_game_list(gv, all, false, cache), DeleteRowsOutcome::DataCacheDeleted);
    EXPECT_FALSE(QFile::exists(cache));
    // The first deletion removed the file, so it is written again to test the second way of ending
    // up with no rows: keeping only an unknown id.
    ASSERT_TRUE(save_data_cache(*gv.all_data, cache));
    EXPECT_EQ(delete_current_rows_in_game_list(gv, QStringList{"not an id"}, true, cache),
              DeleteRowsOutcome::DataCacheDeleted);
    EXPECT_FALSE(QFile::exists(cache));
}

TEST_F(DeleteRows, NothingToDoLeavesTheCacheAlone)
{
    EXPECT_EQ(delete_current_rows_in_game_list(gv, std::nullopt, false, cache), DeleteRowsOutcome::Nothing);
    // An empty list in reverse does not mean "keep nothing"; it counts as no request, unlike the
    // unknown id in reverse above.
    EXPECT_EQ(delete_current_rows_in_game_list(gv, QStringList{}, true, cache), DeleteRowsOutcome::Nothing);
    EXPECT_EQ(delete_current_rows_in_game_list(gv, QStringList{"unknown"}, false, cache), DeleteRowsOutcome::Nothing);
    // Keeping every row leaves none to delete.
    EXPECT_EQ(delete_current_rows_in_game_list(gv, gv.all_data->machine_dict.ids(), true, cache),
              DeleteRowsOutcome::Nothing);
    EXPECT_EQ(saved().machine_dict.ids(), gv.all_data->machine_dict.ids());
}

TEST_F(DeleteRows, FailedSaveKeepsTheOldCacheAndReportsFailure)
{
    // A folder in place of the cache file makes the write fail.
    const QString blocked = dir.filePath("blocked.bin");
    QDir().mkpath(blocked);
    EXPECT_EQ(delete_current_rows_in_game_list(gv, QStringList{"galaga"}, false, blocked), DeleteRowsOutcome::Failed);
    // Here the write fails because the parent folders do not exist.
    EXPECT_EQ(delete_current_rows_in_game_list(gv, QStringList{"galaga"}, false, dir.filePath("no/such/dir.bin")),
              DeleteRowsOutcome::Failed);
    EXPECT_EQ(saved().machine_dict.size(), 6);
    EXPECT_TRUE(gv.all_data->set_data.all_set.contains("galaga"));
}

} // namespace
