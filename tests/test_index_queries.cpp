/*
 * Exercises the lookups that turn a category or folder file into a list of machine ids, and the
 * functions that change or export those lists. The fixture fills one GlobalVariable with a small
 * machine table, an internal index and three kinds of folder files, and each test queries or
 * alters that state. By-source and by-list files are expanded through the index and the machine
 * data, while plain folder files hold ids directly. The last tests write to a temporary folder and
 * check the files, or the path reported on failure.
 */
#include "core/global_variable.h"
#include "core/text_decode.h"
#include "data/folders_read.h"
#include "data/folders_save.h"
#include "data/index_export.h"
#include "data/index_queries.h"
#include "listmodel/data_holder_3.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Building a set drops order and repeats, so a comparison through this helper cannot notice an id
// that was returned twice.
QSet<QString> as_set(const QStringList &ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

// GoogleTest builds a new fixture object for each test, so a test may change gv freely without
// affecting the next one.
class IndexQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is filled through this local pointer and handed to gv at the end of the block;
        // after the move, data is null and the table is reached through gv.all_data.
        auto data = std::make_unique<AllData>();
        data->columns = {"status", "description"};
        // The 2 has to agree with the two names in columns and the two values given with each row
        // below.
        data->machine_dict.reset(2);
        // Software items share the table with machines; their ids are the list name, a blank and
        // the item name. The id "sf2" is also the start of "sf2ce", which the search test needs to
        // get two hits.
        for (const char *id : {"pacman", "puckman", "galaga", "sf2", "sf2ce", "nes smb", "nes zelda", "snes smw"})
            data->machine_dict.add_row(id, {"good", id});
        data->machine_dict.finish();
        complete_sets(*data);
        data->dict_data.xml = {{"nes", {"nes smb", "nes zelda"}}, {"snes", {"snes smw"}}};
        // The second half is nullopt, so this category has no children at all, unlike "chip cpu",
        // which has a map.
        data->internal_index.insert("all_set", {data->machine_dict.ids(), std::nullopt});
        // By-source folder files are resolved through this map: the line "namco/pacman.cpp" stands
        // for pacman and puckman.
        data->internal_index.insert("sourcefile", {{}, QMap<QString, QStringList>{{"namco/pacman.cpp", {"pacman", "puckman"}},
                                                                                  {"namco/galaga.cpp", {"galaga"}},
                                                                                  {"capcom/cps1.cpp", {"sf2", "sf2ce"}}}});
        // The z80 list is unsorted and names pacman twice: a lookup gives it back unchanged, while
        // the export writes it sorted and without the repeat. The child without ids gets no
        // section in the export.
        data->internal_index.insert("chip cpu", {{"pacman"}, QMap<QString, QStringList>{{"z80", {"pacman", "galaga", "pacman"}},
                                                                                       {"empty", {}}}});
        gv.all_data = std::move(data);
        // The id "gone" is in no machine row and appears twice, so the tests can tell a plain
        // lookup, which keeps both, from the list of illegal items, which names it once.
        gv.external_index.insert("f/mine.ini", {{"FOLDER_SETTINGS", {"icon x"}},
                                                {"ROOT_FOLDER", {"pacman", "gone", "galaga", "gone"}},
                                                {"Shooters", {"galaga"}}});
        // Lines here name source files rather than machines. A dash followed by a blank or a tab
        // excludes a machine id, not a source; a dash directly followed by text is part of a
        // source name.
        gv.external_index_by_source.insert(
            "f/src.source_ini",
            {{"ROOT_FOLDER", {"namco/pacman.cpp", "capcom/cps1.cpp", "no/such.cpp"}},
             {"NoPuck", {"namco/pacman.cpp", "-\tPUCKMAN ", "namco/galaga.cpp"}},
             {"OnlyExclusions", {"- pacman", "-\tgalaga"}},
             {"DashNotExclusion", {"-pacman"}}});
        // A line names a whole software list, and an exclusion takes out a single item by its full
        // id, list name included.
        gv.external_index_sl_by_xml.insert("f/lists.xml_ini",
                                           {{"ROOT_FOLDER", {"nes", "snes"}}, {"NoZelda", {"nes", "- nes zelda"}}});
    }

    GlobalVariable gv;
};

TEST_F(IndexQueries, InternalLevelsAndMissingEntries)
{
    EXPECT_EQ(get_id_list_from_internal_index("chip cpu", std::nullopt, gv), QStringList({"pacman"}));
    // The repeated pacman must come back: the lookup neither sorts nor removes repeats.
    EXPECT_EQ(get_id_list_from_internal_index("chip cpu", "z80", gv), QStringList({"pacman", "galaga", "pacman"}));
    EXPECT_TRUE(get_id_list_from_internal_index("chip cpu", "6502", gv).isEmpty());
    // Asking for a child of a category without children gives an empty list, the same answer as
    // for an unknown child or category.
    EXPECT_TRUE(get_id_list_from_internal_index("all_set", "child", gv).isEmpty());
    EXPECT_TRUE(get_id_list_from_internal_index("no such", std::nullopt, gv).isEmpty());
}

TEST_F(IndexQueries, FolderFileLevelsAndMissingEntries)
{
    EXPECT_EQ(get_id_list_from_external_index("f/mine.ini", std::nullopt, gv),
              QStringList({"pacman", "gone", "galaga", "gone"}));
    EXPECT_EQ(get_id_list_from_external_index("f/mine.ini", "Shooters", gv), QStringList({"galaga"}));
    EXPECT_TRUE(get_id_list_from_external_index("f/mine.ini", "Nope", gv).isEmpty());
    EXPECT_TRUE(get_id_list_from_external_index("f/other.ini", std::nullopt, gv).isEmpty());
    // Compare the lookup above: the same section holds "gone" twice, yet it is reported once.
    EXPECT_EQ(get_id_list_of_illegal_items("f/mine.ini", std::nullopt, gv), QStringList({"gone"}));
    EXPECT_TRUE(get_id_list_of_illegal_items("f/mine.ini", "Shooters", gv).isEmpty());
}

TEST_F(IndexQueries, BySourceAndByListWithExclusions)
{
    struct Case
    {
        const char *name;
        QStringList result;
        QSet<QString> expected;
    };
    // The results are computed while this table is built, before the loop compares them. For
    // NoPuck, the first source gives pacman and puckman, the exclusion is trimmed and lowered to
    // "puckman" and removes it, and the last source adds galaga, leaving pacman and galaga.
    const Case cases[] = {
        {"two sources and an unknown one", get_id_list_from_external_index_by_source("f/src.source_ini", std::nullopt, gv),
         {"pacman", "puckman", "sf2", "sf2ce"}},
        {"exclusion with tab, upper case and blanks",
         get_id_list_from_external_index_by_source("f/src.source_ini", "NoPuck", gv), {"pacman", "galaga"}},
        {"only exclusions", get_id_list_from_external_index_by_source("f/src.source_ini", "OnlyExclusions", gv), {}},
        {"dash without blank names a source",
         get_id_list_from_external_index_by_source("f/src.source_ini", "DashNotExclusion", gv), {}},
        {"missing file", get_id_list_from_external_index_by_source("f/none", std::nullopt, gv), {}},
        {"two lists", get_id_list_from_external_index_sl_by_xml("f/lists.xml_ini", std::nullopt, gv),
         {"nes smb", "nes zelda", "snes smw"}},
        {"list with exclusion", get_id_list_from_external_index_sl_by_xml("f/lists.xml_ini", "NoZelda", gv),
         {"nes smb"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(as_set(c.result), c.expected) << c.name;
    // Without exclusions the order of the lines is kept.
    EXPECT_EQ(get_id_list_from_external_index_by_source("f/src.source_ini", std::nullopt, gv),
              QStringList({"pacman", "puckman", "sf2", "sf2ce"}));
}

TEST_F(IndexQueries, AvailabilityWithHideListAndFilter)
{
    gv.available_set = {"pacman", "galaga", "sf2"};
    gv.unavailable_set = {"puckman", "sf2ce"};
    // With the hide and filter sets still empty, the stored sets come back as they are.
    EXPECT_EQ(get_id_list_for_available_or_unavailable("available_set", gv), gv.available_set);
    EXPECT_EQ(get_id_list_for_available_or_unavailable("unavailable_set", gv), gv.unavailable_set);

    gv.available_hide_set = {"pacman"};
    gv.available_filter_set = {"sf2"};
    // Of pacman, galaga and sf2, the hide list takes pacman and the filter takes sf2. The hidden
    // pacman then counts as unavailable below, but the filtered sf2 appears in neither result.
    EXPECT_EQ(get_id_list_for_available_or_unavailable("available_set", gv), QSet<QString>({"galaga"}));
    EXPECT_EQ(get_id_list_for_available_or_unavailable("unavailable_set", gv),
              QSet<QString>({"puckman", "sf2ce", "pacman"}));
    EXPECT_TRUE(get_id_list_for_available_or_unavailable("other", gv).isEmpty());
}

TEST_F(IndexQueries, SettingAFolderListReplacesOrCreatesSections)
{
    set_id_list_for_external_index({"sf2"}, "f/mine.ini", std::nullopt, gv);
    EXPECT_EQ(gv.external_index["f/mine.ini"]["ROOT_FOLDER"], QStringList({"sf2"}));
    set_id_list_for_external_index({"a", "b"}, "f/mine.ini", "New", gv);
    EXPECT_EQ(gv.external_index["f/mine.ini"]["New"], QStringList({"a", "b"}));
    // A new section may be added to a loaded file, but a file that is not loaded is not created.
    set_id_list_for_external_index({"a"}, "f/unloaded.ini", std::nullopt, gv);
    // contains is used because operator[] on this map would insert the missing key and spoil the
    // check.
    EXPECT_FALSE(gv.external_index.contains("f/unloaded.ini"));
}

TEST_F(IndexQueries, CurrentListIsTheSearchResultDuringASearch)
{
    // No holder gives nullopt, which differs from a list that is present but empty.
    EXPECT_FALSE(get_games_id_of_current_list(nullptr).has_value());
    gv.columns_index = {{"status", 0}, {"description", 1}};
    gv.search_columns_set = {"#id"};
    Data_Holder_3 holder(gv);
    // The holder gets a raw pointer while gv keeps ownership, so gv.all_data must stay in place as
    // long as the holder is used.
    holder.feed_data(gv.all_data.get());
    // The full list is generated first and the search then narrows it; "sf2" matches part of an
    // id, so sf2ce is found too.
    holder.generate_new_list_by_id(gv.all_data->machine_dict.ids());
    holder.generate_new_list_by_search("sf2");
    EXPECT_EQ(get_games_id_of_current_list(&holder), QStringList({"sf2", "sf2ce"}));
}

TEST_F(IndexQueries, ExportInternalIndexWritesOneFilePerCategory)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    // The unnamed QFile is destroyed at the end of the statement, which closes it and leaves an
    // empty file behind.
    QFile(out).open(QIODevice::WriteOnly);  // a file in the way is replaced by the folder
    // The first round meets the plain file, the second its own earlier output; both must succeed
    // and leave the same files.
    for (int round = 0; round < 2; ++round)
        ASSERT_TRUE(export_all_internal_index(gv, out).ok);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"all_set.ini", "chip cpu.ini", "sourcefile.ini"}));
    QByteArray bytes;
    ASSERT_TRUE(read_whole_file(out + "/chip cpu.ini", bytes));
    const QByteArray e = folders_save::line_end();
    // Bytes are compared, so the blank line after each section counts too.
    EXPECT_EQ(bytes, "[FOLDER_SETTINGS]" + e + "RootFolderIcon golden" + e + "SubFolderIcon golden" + e + e
                         + "[ROOT_FOLDER]" + e + "pacman" + e + e + "[z80]" + e + "galaga" + e + "pacman" + e + e);
}

TEST_F(IndexQueries, ExportAndCleanFolderFiles)
{
    QTemporaryDir dir;
    // Every id here is known, so no companion .txt is expected. The folder part "g/" is dropped
    // from the exported name.
    gv.external_index.insert("g/clean.ini", {{"ROOT_FOLDER", {"sf2"}}, {"A", {"galaga"}}});
    const QString out = dir.filePath("out");
    ASSERT_TRUE(export_all_external_index_and_clean(gv, out).ok);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"clean.ini", "mine.ini", "mine.ini.txt"}));

    const std::optional<FolderFile> mine = folders_read::read_folder_ini(out + "/mine.ini");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->value("ROOT_FOLDER"), QStringList({"galaga", "pacman"}));
    EXPECT_EQ(mine->value("FOLDER_SETTINGS"), QStringList({"icon x"}));
    const std::optional<FolderFile> lost = folders_read::read_folder_ini(out + "/mine.ini.txt");
    ASSERT_TRUE(lost);
    // The lost ids keep the file's settings but are listed once, and Shooters is absent because it
    // lost nothing.
    EXPECT_EQ(*lost, (FolderFile{{"FOLDER_SETTINGS", {"icon x"}}, {"ROOT_FOLDER", {"gone"}}}));
}

TEST_F(IndexQueries, ExportToAFolderThatCannotBeMadeFails)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plain_file");
    // A plain file cannot be a parent folder, so creating "out" below it must fail.
    QFile(file).open(QIODevice::WriteOnly);
    const ExportResult internal = export_all_internal_index(gv, file + "/out");
    EXPECT_FALSE(internal.ok);
    EXPECT_EQ(internal.failed_path, file + "/out");
    EXPECT_FALSE(export_all_external_index_and_clean(gv, file + "/out").ok);

    // A folder standing where an export file goes stops the export there.
    const QString out = dir.filePath("out");
    // mkpath makes a folder with the name of an export file, so that file cannot be opened for
    // writing and its full path is reported.
    QDir().mkpath(out + "/chip cpu.ini");
    const ExportResult blocked = export_all_internal_index(gv, out);
    EXPECT_FALSE(blocked.ok);
    EXPECT_EQ(blocked.failed_path, out + "/chip cpu.ini");
}

} // namespace
