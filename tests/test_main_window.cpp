/*
 * Drives the assembled main window through its toolbar buttons, menu actions and event bus, then
 * checks the tables, the global state and the configuration file. Start-up reads the stored
 * configuration, so most tests set their keys first, build the window, press buttons and compare.
 * Recording tables stand in for the real ones in most tests, while two tests run the program's own
 * three tables. Window, tables and panes meet in global state, so a test that builds more than
 * once destroys the window, resets that state and sets its keys again before the next build.
 */
#include "shell_test_support.h"

#include "core/global_static_filepath.h"
#include "core/read_user_config.h"
#include "extra/ui_extra_image_area.h"
#include "extra/ui_extra_image_container.h"
#include "extra/ui_extra_text_area.h"
#include "extra/ui_extra_text_container.h"
#include "gamelist/ui_game_list_table_1_level_99.h"
#include "gamelist/ui_small_window_global_filter.h"
#include "index/ui_treeview_for_index.h"
#include "shell/ui_main_window.h"
#include "shell/ui_menubar.h"
#include "shell/window_state.h"
#include "widgets/ui_paned_window.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using shell_test::FakeTable;

namespace {

class MainWindow : public shell_test::MainWindowFixture
{
protected:
    // The live record in memory. Compare with saved(), which shows what a save put on disk.
    ConfigRecord &config() { return global_variable().user_configure_data; }

    // Builds the main window with three stand-in tables.
    void build()
    {
        root_ = std::make_unique<QMainWindow>();
        // Tests look tables up as tables_[level - 1], so they depend on the window asking for
        // levels 1, 2 and 3 in that order.
        ui_main_window::main(root_.get(), [this](int level, QWidget *parent) {
            auto *table = new FakeTable(level, parent);
            tables_ << table;
            return table;
        });
    }
    // The pane of that very class, not one derived from it.
    template <typename Pane> Pane *exactly() const
    {
        // findChildren also returns objects of derived classes, so the meta-objects are compared
        // by address. A derived class without Q_OBJECT would share its base's meta-object and
        // still match.
        for (Pane *pane : root_->findChildren<Pane *>())
            if (pane->metaObject() == &Pane::staticMetaObject)
                return pane;
        return nullptr;
    }
    // The cast is unchecked, so this is valid only after build(). Tests that run the real tables
    // use dynamic_cast on the_showing_table instead.
    FakeTable *showing() const { return static_cast<FakeTable *>(global_variable().the_showing_table); }
    void press(const char *button)
    {
        auto *b = root_->findChild<QToolButton *>(QString::fromLatin1(button));
        // A failed ASSERT leaves press() only, not the calling test, which then goes on and
        // reports its own failures as well.
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool in_layout(FakeTable *table) const
    {
        // A table can keep its parent while it is out of the grid, so parentage proves nothing
        // here; indexOf() gives -1 for a widget the layout does not hold.
        auto *grid = qobject_cast<QGridLayout *>(table->parentWidget()->layout());
        return grid && grid->indexOf(table) >= 0;
    }
    ConfigRecord saved() const
    {
        // Parses the file again on each call, so a check sees what the last save wrote and not
        // what config() holds in memory.
        const ConfigDefaults d = get_configure_file_default_value(ListKind::Mame);
        return get_configure_file_value(filepath::config_file(ListKind::Mame), d, ListKind::Mame);
    }

    // build() only appends here. Without a clear() before a rebuild, tables_[0] would still be the
    // previous window's table.
    QList<FakeTable *> tables_;
};

// The view state is planted on the flat table alone, so whatever the other two show afterwards
// must have been handed over by the button.
TEST_F(MainWindow, GroupModeCyclesThroughTheFormsAndCarriesTheViewState)
{
    config().set("index_be_chosen", ConfigValue::text("internal|year|1980"));
    build();
    ASSERT_EQ(tables_.size(), 3);
    FakeTable *flat = tables_[0];
    ASSERT_EQ(showing(), flat);
    flat->widths = {{"description", 300}, {"year", 60}};
    flat->columns = {"description", "year"};
    flat->remembered = QStringLiteral("sf2");
    flat->selected->insert("sf2");
    // Copies the shared pointer, not the set, so the comparison in the loop is one of identity.
    const auto selected_set = flat->selected;
    flat->key = "year";
    flat->reverse = true;

    const QStringList expected_payload = {"internal", "year", "1980"};
    for (int press_count = 1; press_count <= 3; ++press_count) {
        press("group_mode");
        // Press 1 gives level 2, press 2 gives level 3, and press 3 gives 3 % 3 + 1 = 1, back at
        // the flat table.
        const int level = press_count % 3 + 1;
        FakeTable *now = tables_[level - 1];
        SCOPED_TRACE(level);
        EXPECT_EQ(showing(), now);
        EXPECT_EQ(config().number("gamelist_level"), level);
        // The new table got the current category and rebuilt its list.
        ASSERT_FALSE(now->chosen.isEmpty());
        EXPECT_EQ(now->chosen.last(), expected_payload);
        EXPECT_GE(now->reloads, 1);
        EXPECT_EQ(now->remembered, QStringLiteral("sf2"));
        EXPECT_EQ(now->selected, selected_set);  // the same set, not a copy
        EXPECT_EQ(now->key, "year");
        EXPECT_TRUE(now->reverse);
        EXPECT_EQ(now->columns, QStringList({"description", "year"}));
        EXPECT_EQ(now->widths, flat->widths);
        // Exactly one table is in the layout.
        for (FakeTable *table : tables_) {
            EXPECT_EQ(in_layout(table), table == now);
            // isVisibleTo() asks whether the table would be visible if the window were shown, so
            // the check does not depend on the window being on screen.
            EXPECT_EQ(table->isVisibleTo(root_.get()), table == now);
        }
    }
    EXPECT_EQ(flat->hidden, 2);  // emptied when the grouped, then the collapsible table was shown
}

// The same cycle with the program's own three tables: the user keeps the
// selected entry, the sort, the column widths and the search they typed.
TEST_F(MainWindow, RealTablesKeepSelectionSortWidthsAndSearchAcrossForms)
{
    GlobalVariable &gv = global_variable();
    // The same relation is entered from both sides, and the two maps have to agree: puckman is the
    // parent, pacman its clone.
    gv.all_data->dict_data.parent_to_clone = {{"puckman", {"pacman"}}};
    gv.all_data->dict_data.clone_to_parent = {{"pacman", "puckman"}};
    // The search looks only in these columns. "man" finds pacman through its description
    // "Pac-Man", as the id matches too, and puckman likewise.
    gv.search_columns_set = {"#id", "description"};
    config().set("index_be_chosen", ConfigValue::text("internal|all_set"));
    root_ = std::make_unique<QMainWindow>();
    ui_main_window::main(root_.get());
    ASSERT_EQ(gv.all_tables.size(), 3);
    auto *flat = dynamic_cast<GameList_99 *>(gv.the_showing_table);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->new_var_row_numbers(), 5);
    flat->new_func_find_item_by_id("pacman");
    // The first call sorts by year, the second on the same column turns the order round. That is
    // why sort_reverse() is expected to be true in every form below.
    flat->new_func_header_sort("year");
    flat->new_func_header_sort("year");
    flat->new_func_set_column_width({{"description", 321}});
    flat->new_func_search("man", false);   // pacman ("Pac-Man") and puckman
    ASSERT_EQ(flat->new_var_row_numbers(), 2);
    const auto selected_set = flat->new_var_remember_selected_items();

    // The clone stays under its parent in both grouped forms; the
    // collapsible one opens the parent because the clone is current.
    const QList<QStringList> expected = {{"puckman", "pacman"}, {"puckman", "pacman"}};
    for (int press_count = 1; press_count <= 3; ++press_count) {
        press("group_mode");
        const int level = press_count % 3 + 1;
        SCOPED_TRACE(level);
        auto *now = dynamic_cast<GameList_99 *>(gv.the_showing_table);
        ASSERT_EQ(now, dynamic_cast<GameList_99 *>(gv.all_tables.at(level - 1)));
        // The search must travel with the rows: a form that received only the category would list
        // all five entries instead of two.
        EXPECT_EQ(now->current_search(), (TableSearch{"man", false}));
        // The grouped forms have a fixed order, parent before clone, so the lists are compared in
        // order. For the flat form only membership is checked, which leaves its row order out of
        // this test.
        if (level > 1)
            EXPECT_EQ(now->new_var_list_to_show(), expected.at(level - 2));
        else
            EXPECT_EQ(QSet<QString>(now->new_var_list_to_show().begin(), now->new_var_list_to_show().end()),
                      QSet<QString>({"pacman", "puckman"}));
        EXPECT_EQ(now->new_var_remember_select_row_id(), QStringLiteral("pacman"));
        EXPECT_EQ(now->new_var_remember_selected_items(), selected_set);
        EXPECT_EQ(now->sort_key(), "year");
        EXPECT_TRUE(now->sort_reverse());
        EXPECT_EQ(now->column_width("description"), 321);
        EXPECT_EQ(now->new_var_data_for_CurrentGameListNumber(), 2);
    }
}

// As the user searches in the toolbar: a bad regular expression stays
// reported until the box's text changes; the global filter keeps the search
// the box still shows.
TEST_F(MainWindow, BadExpressionStaysReportedAndTheFilterKeepsTheSearch)
{
    GlobalVariable &gv = global_variable();
    gv.search_columns_set = {"#id", "description"};
    config().set("index_be_chosen", ConfigValue::text("internal|all_set"));
    root_ = std::make_unique<QMainWindow>();
    ui_main_window::main(root_.get());
    auto *table = dynamic_cast<GameList_99 *>(gv.the_showing_table);
    ASSERT_NE(table, nullptr);
    auto *box = root_->findChild<QLineEdit *>(QStringLiteral("search_box"));
    auto *message = root_->findChild<QLabel *>(QStringLiteral("message"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(message, nullptr);

    box->setText("man");
    press("search");
    ASSERT_EQ(table->new_var_row_numbers(), 2);
    // The unclosed bracket makes this invalid as a regular expression, yet it is an ordinary text
    // for the plain search, which simply finds nothing. The test uses both readings of the same
    // text.
    box->setText("ma(n");
    press("search_regular");
    EXPECT_TRUE(message->text().startsWith("正则表达式有误：")) << message->text().toStdString();
    EXPECT_EQ(table->new_var_row_numbers(), 2);   // the previous results stay
    QTest::qWait(1300);   // past the time a short message lasts
    EXPECT_TRUE(message->text().startsWith("正则表达式有误：")) << message->text().toStdString();
    // The same text searched plainly is a good search: the error goes.
    press("search");
    EXPECT_TRUE(message->text().isEmpty()) << message->text().toStdString();
    EXPECT_EQ(table->new_var_row_numbers(), 0);
    press("search_regular");
    EXPECT_TRUE(message->text().startsWith("正则表达式有误：")) << message->text().toStdString();
    // Leaves "ma(", which is still not a valid expression. So the error goes because the text
    // changed, not because it became correct.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_TRUE(message->text().isEmpty());
    box->setText("man");
    press("search");

    // Other messages stay short-lived.
    gv.short_time_info = "+1";
    // The sender matters: an event reaches this window's handlers only if it comes from a widget
    // inside the window, so the table is passed.
    event_bus().post(events::ShortTimeInfo, table);
    EXPECT_EQ(message->text(), "+1");
    QTest::qWait(1300);
    EXPECT_TRUE(message->text().isEmpty());

    // The global filter hides the clone; the search for "man" goes on.
    QTimer::singleShot(0, [] {
        // Queued before trigger() because the checks right after trigger() expect the filter to be
        // confirmed already. The callback runs once the filter window is up, finds it among the
        // top-level widgets, and ticks and confirms it as a user would.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Window_For_Gamelist_Filter *>(top); window && window->isVisible()) {
                window->box("clone")->setChecked(true);
                window->new_func_confirm();
            }
    });
    root_->findChild<MenuBar *>()->find_action("全局 过滤")->trigger();
    EXPECT_EQ(table->current_search(), (TableSearch{"man", false}));
    EXPECT_EQ(table->new_var_list_to_show(), QStringList{"puckman"});
    // The filter lives in global state, so it is emptied by hand and does not outlast this test.
    gv.filter_list.clear();
    gv.filter_set.clear();
}

// The cycle must start from the table on screen, not from the stored number. Counting on from the
// raw value would give 5 % 3 + 1 = 3, or 0 % 3 + 1 = 1, where 2 is expected both times.
TEST_F(MainWindow, OutOfRangeLevelShowsTheFlatTableAndOnePressStoresTwo)
{
    for (qint64 stored : {0, 5}) {
        SCOPED_TRACE(stored);
        tables_.clear();
        config().set("gamelist_level", ConfigValue::integer(stored));
        build();
        EXPECT_EQ(showing(), tables_[0]);
        press("group_mode");
        EXPECT_EQ(showing(), tables_[1]);
        EXPECT_EQ(config().number("gamelist_level"), 2);
        // The window goes first, while the global state it works with still stands; only then is
        // that state reset for the next pass.
        root_.reset();
        shell_test::reset_shared_state();
    }
}

TEST_F(MainWindow, StoredLevelChoosesTheShowingTable)
{
    for (qint64 stored : {1, 2, 3}) {
        SCOPED_TRACE(stored);
        tables_.clear();
        config().set("gamelist_level", ConfigValue::integer(stored));
        build();
        // All three tables are made whatever level is stored, so stored 3 is found at tables_[2].
        // The level decides only which of them goes into the layout.
        EXPECT_EQ(showing(), tables_[stored - 1]);
        for (FakeTable *table : tables_)
            EXPECT_EQ(in_layout(table), table == showing());
        root_.reset();
        shell_test::reset_shared_state();
    }
}

// The flag is handed on in both directions: true goes from level 1 to 2, then false goes from 2
// through 3 back to 1. The flat table was left with true, so the final false shows that its old
// value was overwritten.
TEST_F(MainWindow, MultiSelectFollowsTheShowingRole)
{
    build();
    tables_[0]->multi_select = true;
    press("group_mode");
    EXPECT_TRUE(tables_[1]->multi_select);
    tables_[1]->multi_select = false;
    press("group_mode");
    press("group_mode");
    EXPECT_FALSE(tables_[0]->multi_select);
}

TEST_F(MainWindow, ColumnGroupCyclesOneTwoThree)
{
    // Three groups with different contents and lengths, so that a wrong group cannot pass for the
    // right one.
    config().set("gamelist_columns_to_show_1", ConfigValue::seq({"description"}));
    config().set("gamelist_columns_to_show_2", ConfigValue::seq({"year"}));
    config().set("gamelist_columns_to_show_3", ConfigValue::seq({"status", "savestate"}));
    build();
    FakeTable *table = showing();
    EXPECT_EQ(table->columns, QStringList({"description"}));
    const QStringList expected[] = {{"year"}, {"status", "savestate"}, {"description"}};
    for (int i = 0; i < 3; ++i) {
        press("columns_to_show");
        // The counter starts at 1 and runs 2, 3, 1 for i = 0, 1, 2.
        EXPECT_EQ(global_variable().column_group_counter, (i + 1) % 3 + 1);
        EXPECT_EQ(table->columns, expected[i]);
        // Exactly one refresh for each press, and none from start-up, or the count would be ahead
        // of i + 1.
        EXPECT_EQ(table->refreshes, i + 1);
    }
    // The column chooser's OK sets the counter to 3 first: group 1 follows.
    global_variable().column_group_counter = 3;
    // From 3 the next group is 3 % 3 + 1 = 1, so the press shows the first group's columns.
    press("columns_to_show");
    EXPECT_EQ(table->columns, QStringList({"description"}));
}

TEST_F(MainWindow, StartUpRestoresTheStoredCategoryOrFallsBack)
{
    struct Case
    {
        const char *stored;
        QStringList payload;
    };
    // The parts of a stored category are joined with "|". The first two cases exist in the index
    // and come back as they are; the others have no match there and must end at the full list.
    const Case cases[] = {
        {"internal|year|1991", {"internal", "year", "1991"}},
        {"internal|bios", {"internal", "bios"}},
        {"internal|year|1875", {"internal", "all_set"}},
        {"external_ini_file|gone.ini", {"internal", "all_set"}},
        {"", {"internal", "all_set"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        tables_.clear();
        config().set("index_be_chosen", ConfigValue::text(c.stored));
        build();
        // One choice only: a fallback must not first send the stale category to the table and then
        // the default one.
        ASSERT_EQ(showing()->chosen.size(), 1);
        EXPECT_EQ(showing()->chosen.first(), c.payload);
        auto *index = qobject_cast<GameIndex *>(global_variable().the_index.data());
        ASSERT_NE(index, nullptr);
        // The tree's current item has to agree with what the table was told, otherwise the index
        // would highlight a different category from the one listed.
        EXPECT_EQ(index->payload_of(index->tree()->currentItem()), c.payload);
        root_.reset();
        shell_test::reset_shared_state();
    }
}

TEST_F(MainWindow, StartUpRestoresTheSelectedEntryAndSort)
{
    config().set("game_be_chosen", ConfigValue::text("mslug"));
    config().set("gamelist_sorted_by", ConfigValue::text("year"));
    config().set("gamelist_sorted_reverse", ConfigValue::boolean(true));
    build();
    EXPECT_EQ(showing()->remembered, QStringLiteral("mslug"));
    EXPECT_TRUE(showing()->selected->contains("mslug"));
    EXPECT_EQ(showing()->key, "year");
    EXPECT_TRUE(showing()->reverse);

    root_.reset();
    shell_test::reset_shared_state();
    tables_.clear();
    // An id the data does not contain must leave both the remembered entry and the selection
    // empty, rather than pointing at a row that cannot exist.
    config().set("game_be_chosen", ConfigValue::text("no_such_game"));
    build();
    EXPECT_FALSE(showing()->remembered.has_value());
    EXPECT_TRUE(showing()->selected->isEmpty());
}

// The remembered entry is the current one from the start: the toolbar's
// field, the status bar and the extra panel (its picture, or its document)
// show it without a click, also with the panel's delayed refresh on.
TEST_F(MainWindow, AtStartTheRememberedEntryIsCurrentInEveryPane)
{
    // Written relative to the current directory, which QDir::current() turns into the absolute
    // paths stored in the configuration below.
    QDir().mkpath("snap");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save("snap/sf2.png"));
    QFile history("history.dat");
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    // The panel is expected to show only the text between the $bio and $end lines of the entry
    // whose $info line names it.
    history.write("$info=sf2\n$bio\nStreet Fighter II.\n$end\n");
    history.close();
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab == 0 ? "pictures" : "document");
        // Placed at the top of the pass so that the second tab starts from a new window and not
        // from the panel the first one filled.
        root_.reset();
        shell_test::reset_shared_state();
        tables_.clear();
        config().set("game_be_chosen", ConfigValue::text("sf2"));
        config().set("extra_tab_index", ConfigValue::integer(tab));
        // With the delay on, the panel fills some time after build() returns, hence the waits of
        // up to two seconds below.
        config().set("extra_delay_time_use_flag", ConfigValue::integer(1));
        config().set("snap_path", ConfigValue::text(QDir::current().absoluteFilePath("snap")));
        config().set("extra_image_chooser_index", ConfigValue::integer(0));
        config().set("extra_image_usezip", ConfigValue::integer(0));
        config().set("history.dat_path", ConfigValue::text(QDir::current().absoluteFilePath("history.dat")));
        config().set("extra_text_chooser_index", ConfigValue::integer(1));
        config().set("extra_text_use_index_1", ConfigValue::text("0"));
        build();
        EXPECT_EQ(global_variable().current_item, QStringLiteral("sf2"));
        EXPECT_EQ(root_->findChild<QLabel *>("current_id")->text(), QStringLiteral("sf2"));
        EXPECT_TRUE(root_->findChild<QLabel *>("current_game")->text().startsWith(QStringLiteral("sf2")));
        if (tab == 0) {
            Image_area *area = exactly<Image_container>()->new_ui_image_area();
            // A non-null image is not enough, since a placeholder may be drawn when there is no
            // picture; both conditions must hold.
            EXPECT_TRUE(QTest::qWaitFor([area] { return !area->drawn_image().isNull() && !area->new_var_no_image_shown(); }, 2000));
            const QImage &drawn = area->drawn_image();
            // The failed wait above does not end the test, so a null image is kept away from
            // pixelColor(). The centre pixel is used because it lies inside the picture even after
            // scaling.
            if (!drawn.isNull())
                EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(10, 200, 30));
        } else {
            Text_area *text = exactly<Text_container>()->new_ui_text();
            EXPECT_TRUE(QTest::qWaitFor([text] { return !text->toPlainText().isEmpty(); }, 2000));
            EXPECT_EQ(text->toPlainText(), QStringLiteral("Street Fighter II.\n"));
        }
    }
}

TEST_F(MainWindow, FolderFilesAreListedAndAStoredSectionIsChosenAtStart)
{
    QDir().mkpath("folders");
    QFile file("folders/Mine.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FOLDER_SETTINGS]\nRootFolderIcon golden\n[ROOT_FOLDER]\nSF2\n[Shooters]\nmslug\n");
    file.close();
    // The path is stored with quotation marks around it, but the index names the file without
    // them, as folders/Mine.ini.
    config().set("folders_path", ConfigValue::text("\"folders\""));
    config().set("index_be_chosen", ConfigValue::text("external_ini_file|folders/Mine.ini|Shooters"));
    build();
    ASSERT_EQ(showing()->chosen.size(), 1);
    EXPECT_EQ(showing()->chosen.first(), QStringList({"external_ini_file", "folders/Mine.ini", "Shooters"}));
    EXPECT_TRUE(global_variable().external_index_files_editable.contains("folders/Mine.ini"));

    // The index menu's save writes the edited file back, sorted and lower-cased.
    global_variable().external_index["folders/Mine.ini"]["Shooters"] << "pacman";
    // The section was changed directly in memory, so the file is marked as edited by hand. The
    // save empties this set again.
    global_variable().external_index_files_be_edited.insert("folders/Mine.ini");
    auto *index = qobject_cast<GameIndex *>(global_variable().the_index.data());
    index->new_func_save();
    EXPECT_TRUE(global_variable().external_index_files_be_edited.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved_text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(saved_text.contains("[Shooters]"));
    EXPECT_TRUE(saved_text.contains("pacman"));
}

TEST_F(MainWindow, WindowGeometryIsSavedOnlyByTheLongSaves)
{
    // Width x height, then the x and y offsets.
    config().set("size", ConfigValue::text("900x640+30+40"));
    config().set("pos1", ConfigValue::integer(170));
    config().set("pos2", ConfigValue::integer(620));
    build();
    EXPECT_EQ(root_->size(), QSize(900, 640));
    auto *panes = qobject_cast<Paned_Window *>(global_variable().PanedWindow.data());
    ASSERT_NE(panes, nullptr);
    EXPECT_EQ(panes->sash_position(0), 170);
    EXPECT_EQ(panes->sash_position(1), 620);

    root_->resize(1000, 700);
    panes->set_sash_position(0, 200);
    // Lets the resize and its layout changes take effect before the saves read the window.
    QCoreApplication::processEvents();

    ASSERT_TRUE(misc_funcs().save_user_configure());
    // The plain save writes the old geometry although the window is now 1000x700.
    EXPECT_EQ(saved().text("size"), "900x640+30+40");
    EXPECT_EQ(saved().number("pos1"), 170);

    ASSERT_TRUE(misc_funcs().save_user_configure_with_window_size());
    EXPECT_EQ(saved().text("size"), "1000x700");
    EXPECT_EQ(saved().number("pos1"), 200);
    // Only the first sash was set by the test. The second is compared with its actual position,
    // since the resize may have moved it.
    EXPECT_EQ(saved().number("pos2"), panes->sash_position(1).value());

    ASSERT_TRUE(misc_funcs().save_user_configure_with_window_size_and_position());
    EXPECT_EQ(saved().text("size"), window_state::geometry_text(root_.get()));
    EXPECT_TRUE(saved().text("size").startsWith("1000x700+"));
}

// Both saves that store the window keep a maximised window maximised for
// the next start, with the size it returns to.
TEST_F(MainWindow, AMaximisedWindowIsMaximisedAtTheNextStart)
{
    for (const bool with_position : {false, true}) {
        SCOPED_TRACE(with_position ? "size and position" : "size");
        root_.reset();
        shell_test::reset_shared_state();
        tables_.clear();
        config().set("size", ConfigValue::text("900x640+30+40"));
        config().set("zoomed", ConfigValue::boolean(false));
        build();
        EXPECT_FALSE(root_->isMaximized());
        root_->showMaximized();
        QCoreApplication::processEvents();
        ASSERT_TRUE(with_position ? misc_funcs().save_user_configure_with_window_size_and_position()
                                  : misc_funcs().save_user_configure_with_window_size());
        EXPECT_TRUE(saved().flag("zoomed"));
        // The size stays the normal one, not the maximised one, and even the save without position
        // leaves the stored offsets in place.
        EXPECT_EQ(saved().text("size"), "900x640+30+40");

        // The next start.
        root_.reset();
        shell_test::reset_shared_state();
        tables_.clear();
        // Only what was read back from disk passes into the new window, as at a real start. The
        // reset must come before this, or it would undo the assignment.
        config() = saved();
        build();
        EXPECT_TRUE(root_->isMaximized());

        // Back to normal and saved again: not maximised any more.
        root_->showNormal();
        QCoreApplication::processEvents();
        ASSERT_TRUE(with_position ? misc_funcs().save_user_configure_with_window_size_and_position()
                                  : misc_funcs().save_user_configure_with_window_size());
        EXPECT_FALSE(saved().flag("zoomed"));
    }
}

TEST_F(MainWindow, SaveStoresTheChosenCategory)
{
    build();
    auto *index = qobject_cast<GameIndex *>(global_variable().the_index.data());
    // The test never sets index_be_chosen, so the value found in the file can only come from this
    // choice. The plain save is enough to store it.
    index->new_func_choose(index->item_of("internal|year|1996"));
    ASSERT_TRUE(misc_funcs().save_user_configure());
    EXPECT_EQ(saved().text("index_be_chosen"), "internal|year|1996");
}

TEST_F(MainWindow, GeometryTextsThatAreNotSizesAreRefused)
{
    struct Case
    {
        const char *text;
        bool valid;
        int width, height;
        std::optional<QPoint> at;
    };
    // The offsets are introduced by "+" and carry their own sign, so "+10+-20" means x 10 and y
    // -20. Refused are a zero width, a missing height, a lone x offset and plain words.
    const Case cases[] = {
        {"800x600", true, 800, 600, std::nullopt},
        {"800x600+10+-20", true, 800, 600, QPoint(10, -20)},
        {"0x600", false, 0, 0, std::nullopt},
        {"800x", false, 0, 0, std::nullopt},
        {"800x600+10", false, 0, 0, std::nullopt},
        {"big", false, 0, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto g = window_state::parse_geometry(c.text);
        ASSERT_EQ(g.has_value(), c.valid);
        // Refused texts end here, so the zeros in their rows are never compared.
        if (!g)
            continue;
        EXPECT_EQ(g->width, c.width);
        EXPECT_EQ(g->height, c.height);
        EXPECT_EQ(g->position, c.at);
    }
}

TEST_F(MainWindow, StartGameAndShowInfoReachTheirHooksWithTheSendersRequest)
{
    build();
    QStringList calls;
    misc_funcs().start_game = [&](const StartGameRequest &r) { calls << "start " + r.id; };
    misc_funcs().mame_show_info = [&](const StartGameRequest &r) { calls << "info " + r.id; };
    // The table of level 2 is not the one showing, yet its id is expected: the request is taken
    // from the sender and not from the showing table.
    event_bus().post(events::StartGame, tables_[1]);
    event_bus().post(events::MameShowInfo, tables_[0]);
    // A sender outside the main window does not reach main-window handlers.
    QWidget stranger;
    event_bus().post(events::StartGame, &stranger);
    EXPECT_EQ(calls, QStringList({"start level2", "info level1"}));
}

TEST_F(MainWindow, WithoutTablesTheWindowStillAssembles)
{
    root_ = std::make_unique<QMainWindow>();
    // The factory returns null for every level. Such tables are not registered, and the group
    // button must leave the stored level at 1 instead of counting on.
    ui_main_window::main(root_.get(), [](int, QWidget *) { return nullptr; });
    EXPECT_TRUE(global_variable().all_tables.isEmpty());
    EXPECT_EQ(global_variable().the_showing_table, nullptr);
    // The buttons do nothing without tables.
    press("group_mode");
    press("columns_to_show");
    EXPECT_EQ(config().number("gamelist_level"), 1);
}

} // namespace
