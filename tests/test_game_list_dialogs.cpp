/*
 * Checks the windows that filter, search, arrange and slim the game list, first through the plain
 * functions behind them and then through the windows themselves. Most window tests set the shared
 * GlobalVariable, build a window, tick boxes or pick items, call the confirm method and look at
 * the shared state, the configuration or the cache file on disk. The fixture records message
 * texts, posted requests and calls to end the program, so a test can go on after a confirm that
 * would otherwise finish the run. Since that state is global, the fixture also puts the filters
 * and search settings back after each test.
 */
#include "shell_test_support.h"

#include "core/global_static_filepath.h"
#include "core/read_user_config.h"
#include "data/data_cache.h"
#include "data/list_filters.h"
#include "data/slim_data_set.h"
#include "gamelist/ui_game_list_table_1_level_99.h"
#include "gamelist/ui_small_window_available_filter.h"
#include "gamelist/ui_small_window_column_groups.h"
#include "gamelist/ui_small_window_global_filter.h"
#include "gamelist/ui_small_window_search_columns.h"
#include "gamelist/ui_small_window_unwanted_categories.h"
#include "gamelist/ui_small_window_unwanted_columns.h"
#include "gamelist/ui_small_windows.h"
#include "shell/ui_main_window.h"
#include "shell/ui_menubar.h"
#include "widgets/ui_message_box.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vexa;
using shell_test::FakeTable;

namespace {

// The small data set of the shell tests, with driver statuses, a software
// list category and a hide-everywhere list.
void add_categories(AllData &data)
{
    // The status category has ids of its own and in its children. "preliminary" is left empty on
    // purpose: a status without entries must not be offered.
    data.internal_index["status"].gamelist = {"pacman", "puckman", "mslug"};
    data.internal_index["status"].children =
        QMap<QString, QStringList>{{"good", {"pacman", "puckman"}}, {"imperfect", {"mslug"}}, {"preliminary", {}}};
    data.internal_index["softwarelist"].gamelist = {"neogeo"};
    // Present but empty, which stands for a category that gets no check box.
    data.internal_index["chd"].gamelist = {};
}

// ---- The rules behind the dialogs -------------------------------------

TEST(GameListFilters, OfferedKeysFollowTheDataSet)
{
    auto data = shell_test::small_data_set();
    add_categories(*data);
    // Only keys with entries are offered, so chd and the preliminary status are missing. A child
    // category is offered as its own key, such as "driver status good".
    EXPECT_EQ(global_filter_offered_keys(*data, ListKind::Mame),
              (QStringList{"parent", "clone", "bios", "softwarelist", "driver status good", "driver status imperfect"}));

    // A software list offers the children of "supported" in place of driver statuses. The bios
    // category has an entry here and must still not appear.
    AllData software;
    software.internal_index["supported"].children =
        QMap<QString, QStringList>{{"yes", {"a b"}}, {"no", {"a c"}}, {"partial", {}}};
    software.internal_index["bios"].gamelist = {"a b"};   // not a software-list key
    EXPECT_EQ(global_filter_offered_keys(software, ListKind::SoftwareList),
              (QStringList{"parent", "clone", "supported yes", "supported no"}));
}

TEST(GameListFilters, FilterSetJoinsTheKeysAndTheHideList)
{
    // The resulting set is the union of the ids of each key plus the hide list. With sf2 hidden,
    // "clone" gives pacman and sf2, while no key at all still gives sf2.
    auto data = shell_test::small_data_set();
    add_categories(*data);
    const QSet<QString> hidden{"sf2"};
    struct Case
    {
        QSet<QString> keys;
        QSet<QString> ids;
    };
    const Case cases[] = {
        {{}, {"sf2"}},
        {{"clone"}, {"sf2", "pacman"}},
        {{"parent", "clone"}, data->set_data.all_set},
        {{"bios", "driver status imperfect"}, {"sf2", "neogeo", "mslug"}},
        {{"driver status good"}, {"sf2", "pacman", "puckman"}},
    };
    for (const Case &c : cases) {
        // The cases have no names, so a failure reports the joined keys instead.
        SCOPED_TRACE(QStringList(c.keys.cbegin(), c.keys.cend()).join(',').toStdString());
        EXPECT_EQ(global_filter_set(c.keys, *data, hidden), c.ids);
    }
}

TEST(GameListFilters, AvailableFilterKeepsKeysWithoutABox)
{
    // "chd" has no box (no entries in this data set) and stays; "device"
    // was unchecked, "bios" checked.
    const QStringList after = available_filter_after({"chd", "device"}, {{"bios", true}, {"device", false}});
    // Stored keys that survive come first in their old order, and newly checked ones are appended.
    EXPECT_EQ(after, (QStringList{"chd", "bios"}));
    auto data = shell_test::small_data_set();
    add_categories(*data);
    EXPECT_EQ(available_filter_offered_keys(*data), (QStringList{"bios", "softwarelist"}));
    // Both keys hold just neogeo, so the union has one id. "year" is a category of the data set
    // but not a key of this filter, and adds nothing.
    EXPECT_EQ(available_filter_set({"bios", "softwarelist", "year"}, *data), (QSet<QString>{"neogeo"}));
}

TEST(SlimDataSet, CategoriesAndColumnsGoForGood)
{
    auto data = shell_test::small_data_set();
    // all_set, clone_set and parent_set are never offered for deletion.
    EXPECT_EQ(deletable_internal_categories(*data), (QStringList{"bios", "not_listed", "year"}));
    // all_set is asked for as well and ignored: the protected categories survive even when a
    // caller names them.
    const AllData fewer = data_set_without_categories(*data, {"year", "all_set", "bios"});
    EXPECT_EQ(fewer.internal_index.keys(), (QStringList{"all_set", "clone_set", "not_listed", "parent_set"}));

    EXPECT_EQ(deletable_columns(*data), (QStringList{"cloneof", "description", "romof", "savestate", "status", "year"}));
    // A column name the data set does not have is skipped without an error.
    const AllData narrow = data_set_without_columns(*data, {"year", "savestate", "nothing"});
    // The remaining columns keep the order of the data set, not the sorted order in which they are
    // offered.
    EXPECT_EQ(narrow.columns, (QStringList{"description", "status", "cloneof", "romof"}));
    const int mslug = narrow.machine_dict.row_of("mslug");
    // Values must move together with their columns. Without year and savestate the row reads
    // description, status, cloneof, romof, and the empty third value is the cloneof of a machine
    // that has no parent.
    EXPECT_EQ(narrow.machine_dict.row(mslug), (QStringList{"Metal Slug", "imperfect", "", "neogeo"}));

    // Every column gone: the ids stay, the rows are empty, and the cache
    // still reads back.
    const AllData bare = data_set_without_columns(*data, data->columns);
    EXPECT_TRUE(bare.columns.isEmpty());
    EXPECT_EQ(bare.machine_dict.size(), 5);
    EXPECT_TRUE(bare.machine_dict.row(0).isEmpty());
    // Encoding and decoding in memory stands in for a save and the next start; rows of width zero
    // must not make the decoder refuse the data.
    const std::optional<AllData> read = decode_data_set(encode_data_set(bare));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->machine_dict.ids(), data->machine_dict.ids());
}

// ---- The windows ----------------------------------------------------------

class GameListDialogs : public shell_test::MainWindowFixture
{
protected:
    // The base set-up comes first because it provides the data set that add_categories then
    // extends.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        add_categories(*global_variable().all_data);
        message_box::set_sink([this](message_box::Kind, const QString &, const QString &text) { messages << text; });
        // Counts the calls instead of letting the program end, which would take the test run with
        // it.
        misc_funcs().end_process_hook = [this] { ++ends; };
        listener_ = std::make_unique<QObject>();
        // Both requests are caught here, so a test can tell from the list which one a window
        // posted and whether it posted any.
        for (const char *event : {events::RequestForIndexInfo, events::RequestForAvailableGameList})
            event_bus().bind_exclusive(QString::fromLatin1(event), listener_.get(),
                                       [this, event](QObject *) { requests << QString::fromLatin1(event); });
    }
    void TearDown() override
    {
        // The sink, the hook and the event handlers all capture this fixture, so they are removed
        // before it is destroyed.
        message_box::set_sink(nullptr);
        misc_funcs().end_process_hook = nullptr;
        listener_.reset();
        // The dialogs change these for the rest of the run; the next test
        // starts without filters.
        GlobalVariable &gv = global_variable();
        gv.filter_set.clear();
        gv.filter_list.clear();
        gv.all_hide_list.clear();
        gv.available_filter_set.clear();
        gv.search_columns_set.clear();
        gv.search_ignorecase = 1;
        MainWindowFixture::TearDown();
    }
    // Sets every box of the window, so keys not listed are unchecked. A listed key without a box
    // is passed over silently.
    void check(Check_Box_Window &window, const QStringList &keys)
    {
        for (const QString &key : window.keys())
            window.box(key)->setChecked(keys.contains(key));
    }
    // Reads the configuration file again from disk, which shows what was really written and not
    // only what the shared record holds in memory.
    ConfigRecord saved() const
    {
        const ConfigDefaults d = get_configure_file_default_value(ListKind::Mame);
        return get_configure_file_value(filepath::config_file(ListKind::Mame), d, ListKind::Mame);
    }

    // The object the event handlers are bound with; a test that rebinds an event passes the same
    // one.
    std::unique_ptr<QObject> listener_;
    QStringList messages;
    // Event names in the order they arrived; one test puts its own text here instead.
    QStringList requests;
    int ends = 0;
};

TEST_F(GameListDialogs, SearchColumnsNeedOneColumn)
{
    GlobalVariable &gv = global_variable();
    gv.search_columns_set = {"#id", "description"};
    gv.search_ignorecase = 1;
    Window_For_Gamelist_Set_Search_Columns window;
    // "#id" is no column of the data set but can be searched; it comes first here, before the
    // sorted column names.
    EXPECT_EQ(window.keys(), (QStringList{"#id", "cloneof", "description", "romof", "savestate", "status", "year"}));
    EXPECT_TRUE(window.box("description")->isChecked());
    EXPECT_FALSE(window.box("year")->isChecked());
    EXPECT_TRUE(window.ignore_case_box()->isChecked());

    // Shown so that isVisible can tell a refused confirm, which leaves the window open, from an
    // accepted one.
    window.show();
    check(window, {});
    window.ignore_case_box()->setChecked(false);
    // With no column checked the confirm must change nothing, not even the case setting that was
    // altered along with it.
    window.new_func_confirm();
    EXPECT_EQ(messages, QStringList{"搜索范围，至少要选一项"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(gv.search_columns_set, (QSet<QString>{"#id", "description"}));
    EXPECT_EQ(gv.search_ignorecase, 1);

    check(window, {"year", "status"});
    window.new_func_confirm();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(gv.search_columns_set, (QSet<QString>{"year", "status"}));
    // The case box is still unchecked from the refused attempt, so this confirm stores 0.
    EXPECT_EQ(gv.search_ignorecase, 0);
}

TEST_F(GameListDialogs, GlobalFilterRebuildsTheFilterAndTheShownList)
{
    GlobalVariable &gv = global_variable();
    gv.all_hide_list = {"sf2"};
    gv.filter_list = {"clone"};
    FakeTable table(1, nullptr);
    table.new_func_show_gamelist_again();
    // Replaces the handler of the fixture. It notes how often the table had forgotten its category
    // at the moment of the request, so the text proves the order of the two steps.
    event_bus().bind_exclusive(QString::fromLatin1(events::RequestForIndexInfo), listener_.get(),
                               [this, &table](QObject *) { requests << QStringLiteral("forgot %1").arg(table.forgets); });

    Window_For_Gamelist_Filter window;
    EXPECT_TRUE(window.box("clone")->isChecked());
    // A driver status is labelled with a translated prefix and the status name; a key without a
    // translation, such as bios, shows itself.
    EXPECT_EQ(window.box("driver status good")->text(), "模拟状态 good");
    EXPECT_EQ(window.box("parent")->text(), "主版");
    EXPECT_EQ(window.box("bios")->text(), "bios");
    check(window, {"parent", "clone"});
    window.new_func_confirm();
    EXPECT_EQ(gv.filter_list, (QStringList{"parent", "clone"}));
    // Parents and clones together cover the whole data set, so every id is filtered out and the
    // hidden sf2 adds nothing new.
    EXPECT_EQ(gv.filter_set, gv.all_data->set_data.all_set);
    // The table forgot its category before the index panel was asked.
    EXPECT_EQ(requests, QStringList{"forgot 1"});

    Window_For_Gamelist_Filter again;
    check(again, {});
    again.new_func_confirm();
    EXPECT_TRUE(gv.filter_list.isEmpty());
    // Clearing all boxes empties the list of keys but not the set: the hide list has to be joined
    // in again on every rebuild.
    EXPECT_EQ(gv.filter_set, QSet<QString>{"sf2"});
}

TEST_F(GameListDialogs, AvailableFilterWritesTheConfigurationAndShowsTheAvailableList)
{
    GlobalVariable &gv = global_variable();
    // chd has no box in this window, as it has no entries. It must come through the confirm
    // unharmed, while softwarelist is dropped for being unchecked.
    gv.user_configure_data.set("filter", ConfigValue::list({"chd", "softwarelist"}));
    Window_For_Gamelist_Available_Filter window;
    EXPECT_EQ(window.keys(), (QStringList{"bios", "softwarelist"}));
    EXPECT_TRUE(window.box("softwarelist")->isChecked());
    check(window, {"bios"});
    window.new_func_confirm();
    EXPECT_EQ(gv.user_configure_data.items("filter"), (QStringList{"chd", "bios"}));
    EXPECT_EQ(gv.available_filter_set, QSet<QString>{"neogeo"});
    // Exactly one request, and it is for the available list, not for the index information the
    // global filter asks for.
    EXPECT_EQ(requests, QStringList{QString::fromLatin1(events::RequestForAvailableGameList)});
}

TEST_F(GameListDialogs, ColumnGroupsEditAndConfirmShowsGroupOne)
{
    ConfigRecord &config = global_variable().user_configure_data;
    config.set("gamelist_columns_to_show_1", ConfigValue::seq({"#id", "year"}));
    config.set("gamelist_columns_to_show_2", ConfigValue::seq({"description"}));
    config.set("gamelist_columns_to_show_3", ConfigValue::seq({}));
    root_ = std::make_unique<QMainWindow>();
    // The main window takes its tables from this factory, so the confirm has a shown table to pass
    // the columns to.
    ui_main_window::main(root_.get(), [](int level, QWidget *parent) { return new FakeTable(level, parent); });
    global_variable().root_window = root_.get();
    // Starts at group 2, so that the switch to group 1 after the confirm can be seen.
    global_variable().column_group_counter = 2;

    Header_Pop_Up_Menu_Choose_Columns_Window window;
    using W = Header_Pop_Up_Menu_Choose_Columns_Window;
    // The full list has "#id" first and then the columns in the order of the data set, unlike the
    // sorted keys of the search window.
    EXPECT_EQ(W::keys_of(window.all_columns()),
              (QStringList{"#id", "description", "year", "status", "savestate", "cloneof", "romof"}));
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"#id", "year"}));

    // Adding a column already in the group only selects it there.
    window.all_columns()->setCurrentRow(2);   // year
    window.new_func_add_to_group(1);
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"#id", "year"}));
    EXPECT_EQ(window.group(1)->currentRow(), 1);
    window.all_columns()->setCurrentRow(3);   // status
    window.new_func_add_to_group(1);
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"#id", "year", "status"}));
    EXPECT_EQ(window.group(1)->currentRow(), 2);
    // From #id, year, status with status selected, the first move gives #id, status, year and the
    // second status, #id, year. The selection travels with the item, or the second call would move
    // another one.
    window.new_func_move(1, -1);
    window.new_func_move(1, -1);
    window.new_func_move(1, -1);   // already first: stays
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"status", "#id", "year"}));
    // Removing selects the next item, or the one before at the end.
    window.group(1)->setCurrentRow(1);
    // Row 1 is #id; once it is gone, year moves up into its place and becomes current.
    window.new_func_remove_from_group(1);
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"status", "year"}));
    EXPECT_EQ(window.group(1)->currentItem()->data(Qt::UserRole).toString(), "year");
    window.new_func_remove_from_group(1);
    EXPECT_EQ(window.group(1)->currentItem()->data(Qt::UserRole).toString(), "status");
    window.group(2)->setCurrentRow(0);
    window.new_func_remove_from_group(2);   // a group may end up empty

    window.new_func_confirm();
    EXPECT_EQ(config.items("gamelist_columns_to_show_1"), QStringList{"status"});
    EXPECT_TRUE(config.items("gamelist_columns_to_show_2").isEmpty());
    EXPECT_EQ(global_variable().column_group_counter, 1);
    // The cast holds because the factory above makes nothing but FakeTable objects.
    auto *showing = static_cast<FakeTable *>(global_variable().the_showing_table);
    EXPECT_EQ(showing->columns, QStringList{"status"});
    EXPECT_EQ(saved().items("gamelist_columns_to_show_1"), QStringList{"status"});
    // root_ outlives this test body only until the fixture is cleaned up, so the shared pointer to
    // it is cleared while the window still exists.
    global_variable().root_window = nullptr;
}

// As the user has the window: active, a list with the focus, which makes
// its first item current without choosing it. The buttons then act only on
// an item the user chose.
TEST_F(GameListDialogs, ColumnGroupButtonsActOnlyOnAChosenItem)
{
    ConfigRecord &config = global_variable().user_configure_data;
    config.set("gamelist_columns_to_show_1", ConfigValue::seq({"year", "description"}));
    Header_Pop_Up_Menu_Choose_Columns_Window window;
    using W = Header_Pop_Up_Menu_Choose_Columns_Window;
    window.show();
    // Mouse clicks and focus changes need a window that is really on screen and active, hence the
    // wait and the activation.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // Clicks the real button found by its label, so the test covers the button's own check and not
    // just the method behind it.
    const auto press = [&window](const QString &label) {
        for (QPushButton *button : window.findChildren<QPushButton *>())
            if (button->text() == label) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        // Reached only when no button has the label; without it a changed label would make the
        // "nothing happens" checks pass for the wrong reason.
        ADD_FAILURE() << "no button " << label.toStdString();
    };
    const auto click_item = [](QListWidget *list, int row) {
        // List items are not widgets, so the click goes to the viewport, in whose coordinates
        // visualItemRect gives its result.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };

    window.all_columns()->setFocus(Qt::TabFocusReason);
    // Makes sure there is a current item. Otherwise the button could do nothing simply because the
    // list has none, and the check below would prove little.
    ASSERT_NE(window.all_columns()->currentItem(), nullptr);
    press("添加到第1组");
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"year", "description"}));
    window.group(1)->setFocus(Qt::TabFocusReason);
    ASSERT_NE(window.group(1)->currentItem(), nullptr);
    for (const char *label : {"下移", "从第1组移除"})
        press(QString::fromUtf8(label));
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"year", "description"}));

    // Chosen with a click, they act.
    click_item(window.all_columns(), 0);   // #id
    press("添加到第1组");
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"year", "description", "#id"}));
    click_item(window.group(1), 0);
    press("下移");
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"description", "year", "#id"}));
    // No new click is needed: year stays chosen after it was moved down, so it is the one removed.
    press("从第1组移除");
    EXPECT_EQ(W::keys_of(window.group(1)), (QStringList{"description", "#id"}));
}

TEST_F(GameListDialogs, SlimmingSavesTheCacheAndEndsOnlyAfterAWrite)
{
    GlobalVariable &gv = global_variable();
    const QString cache = filepath::cache_data(ListKind::Mame);
    {
        Window_For_Choose_Unwanted_Internal_Index window;
        EXPECT_FALSE(window.keys().contains("all_set"));
        EXPECT_FALSE(window.keys().contains("parent_set"));
        EXPECT_FALSE(window.keys().contains("clone_set"));
        EXPECT_EQ(window.box("year")->text(), "年代");
        // Confirming without a choice must neither write the cache nor end the program.
        window.new_func_confirm();   // nothing checked
        EXPECT_EQ(ends, 0);
        EXPECT_FALSE(QFile::exists(cache));
        check(window, {"year", "bios"});
        window.new_func_confirm();
        EXPECT_EQ(ends, 1);
        // Read back from disk, since the deletion goes into the file and not into the data set in
        // memory.
        const std::optional<AllData> saved = read_data_cache(cache);
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->internal_index.contains("year"));
        EXPECT_FALSE(saved->internal_index.contains("bios"));
        EXPECT_TRUE(saved->internal_index.contains("status"));
    }
    // The running program keeps its data set until it ends.
    EXPECT_TRUE(gv.all_data->internal_index.contains("year"));
    {
        Window_For_Choose_Unwanted_Game_List_Column window;
        check(window, {"status"});
        window.new_func_confirm();
        EXPECT_EQ(ends, 2);
        // Only status is gone, and the other columns keep their order.
        EXPECT_EQ(read_data_cache(cache)->columns,
                  (QStringList{"description", "year", "savestate", "cloneof", "romof"}));
    }
    // A cache that cannot be written: reported, the program goes on.
    QFile::remove(cache);
    // A folder now stands at the cache path, so the write fails whatever rights the tests run
    // with. The file had to be removed first, as mkpath cannot replace it.
    ASSERT_TRUE(QDir().mkpath(cache));
    Window_For_Choose_Unwanted_Game_List_Column window;
    window.show();
    check(window, {"year"});
    window.new_func_confirm();
    // Still 2 from the earlier confirms: after a failed write the program must not end, or the
    // user would lose the message and the session.
    EXPECT_EQ(ends, 2);
    // One message in all, so the successful confirms before it reported nothing.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("保存缓存文件，出错："));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(GameListDialogs, NothingLeftToDeleteSaysSo)
{
    // Takes away each category that may be deleted and leaves the three protected ones, which get
    // no box.
    global_variable().all_data->internal_index.remove("year");
    global_variable().all_data->internal_index.remove("bios");
    global_variable().all_data->internal_index.remove("not_listed");
    global_variable().all_data->internal_index.remove("status");
    global_variable().all_data->internal_index.remove("softwarelist");
    global_variable().all_data->internal_index.remove("chd");
    Window_For_Choose_Unwanted_Internal_Index window;
    EXPECT_TRUE(window.keys().isEmpty());
    bool said = false;
    // The note is an ordinary label, so it is searched for by its text among all labels of the
    // window.
    for (const QLabel *label : window.findChildren<QLabel *>())
        said = said || label->text() == "已经没有项目可以删了";
    EXPECT_TRUE(said);
    window.new_func_confirm();
    EXPECT_EQ(ends, 0);
}

TEST_F(GameListDialogs, DeletingRowsOfTheShownListEndsAfterTheWrite)
{
    GlobalVariable &gv = global_variable();
    GameList_99 table;
    table.new_func_feed_data(gv.all_data.get(), &gv.external_index);
    // The table is given "#id" along with the data columns, as the id is not stored as one of
    // them.
    table.new_func_set_all_columns(gv.all_data->columns + QStringList{"#id"});
    table.new_func_show_gamelist_again();
    QObject index;
    // The table reads the choice from this property of the posted object: the kind of index, the
    // category, then its child.
    index.setProperty("new_var_data_for_virtual_event", QStringList{"internal", "year", "1980"});
    event_bus().post(QString::fromLatin1(events::IndexBeChosen), &index);
    // The two rows are pacman and puckman. Asserted before the deletion, because an empty list
    // would make the rest meaningless.
    ASSERT_EQ(table.new_var_row_numbers(), 2);

    small_windows::delete_current_rows(false);
    EXPECT_EQ(ends, 1);
    const std::optional<AllData> saved = read_data_cache(filepath::cache_data(ListKind::Mame));
    ASSERT_TRUE(saved);
    // What is saved is the data set without the rows shown, so the three machines outside 1980
    // remain.
    EXPECT_EQ(saved->machine_dict.ids(), (QStringList{"mslug", "neogeo", "sf2"}));

    // No list shown: nothing happens.
    gv.the_showing_table = nullptr;
    small_windows::delete_current_rows(true);
    EXPECT_EQ(ends, 1);
}

// The program warns that deleting every column makes no sense; the next
// start must still show the ids.
TEST_F(GameListDialogs, TableShowsADataSetWithoutColumns)
{
    GlobalVariable &gv = global_variable();
    // The reduced copy is complete before the assignment frees the old data set it was made from.
    gv.all_data = std::make_unique<AllData>(data_set_without_columns(*gv.all_data, gv.all_data->columns));
    // The positions in here belong to the columns just removed, so they go too.
    gv.columns_index.clear();
    gv.search_columns_set = {"#id"};   // what start-up makes of no columns
    GameList_99 table;
    table.new_func_feed_data(gv.all_data.get(), &gv.external_index);
    table.new_func_set_all_columns({"#id"});
    // description no longer exists. The table must drop it and keep "#id", as the check of the
    // shown columns confirms.
    table.new_func_set_columns_to_show({"#id", "description"});
    table.new_func_set_icon_column_index_in_header(std::nullopt);
    table.resize(300, 200);
    table.show();
    table.new_func_show_gamelist_again();
    QObject index;
    index.setProperty("new_var_data_for_virtual_event", QStringList{"internal", "all_set"});
    event_bus().post(QString::fromLatin1(events::IndexBeChosen), &index);
    EXPECT_EQ(table.new_var_row_numbers(), 5);
    EXPECT_EQ(table.new_func_get_columns_to_show(), QStringList{"#id"});
    // With "#id" as the sole search column, the search has to find the machine by its id alone.
    table.new_func_search("mslug", false);
    EXPECT_EQ(table.new_var_list_to_show(), QStringList{"mslug"});
    table.grab();   // draws the rows without a value to show
}

// The game-list menu opens each dialog; the command returns once the
// window is closed.
TEST_F(GameListDialogs, GameListMenuEntriesOpenTheirWindows)
{
    const auto entries_of = [](const MenuBar &bar) {
        QStringList texts;
        // Separators are kept as "|" so that they count as entries; the note looked up at filter +
        // 1 must follow directly, with no separator between.
        for (const QAction *action : bar.menu_gamelist()->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    };
    MenuBar bar;
    const QStringList texts = entries_of(bar);
    const qsizetype available = texts.indexOf("拥有列表 过滤");
    const qsizetype filter = texts.indexOf("全局 过滤");
    const qsizetype columns = texts.indexOf("选择列表显示项目");
    const qsizetype search = texts.indexOf("搜索 设置");
    // indexOf gives -1 for a missing entry. With this one known to be present, the rising
    // comparisons below prove that the others are there as well.
    ASSERT_GE(available, 0);
    EXPECT_LT(available, filter);
    EXPECT_EQ(texts.value(filter + 1), "程序关闭后，不会保存这个值");
    EXPECT_LT(filter, columns);
    EXPECT_LT(columns, search);
    EXPECT_EQ(texts.value(search + 1), "程序关闭后，不会保存这个值");
    EXPECT_EQ(texts.last(), "瘦身");

    QStringList titles;
    // Queued before the trigger, which does not return while the window is open. The timer fires
    // inside that wait, notes the title and closes the window; set afterwards, it would come too
    // late.
    QTimer::singleShot(0, [&titles] {
        // Looks at visible Check_Box_Window objects only, so other top-level widgets of the run
        // are neither listed nor closed.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<Check_Box_Window *>(top)) {
                titles << top->windowTitle();
                top->close();
            }
    });
    bar.find_action("搜索 设置")->trigger();
    // One title shows that the entry opened its own window, and only that one.
    EXPECT_EQ(titles, QStringList{"搜索范围"});

    shell_test::reset_shared_state(ListKind::SoftwareList);
    // A new menu bar is built after the switch of list kind, as the first one was made for the
    // Mame list. Software lists have no available-list filter, so the entry must be missing.
    MenuBar software;
    EXPECT_FALSE(entries_of(software).contains("拥有列表 过滤"));
}

} // namespace
