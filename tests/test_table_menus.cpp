/*
 * Builds a game table over small made-up data and checks its right-click menus: which entries
 * exist, their labels and enabled state, and what triggering them does. A test makes the data and
 * table, chooses a category, selects rows, then has the menu prepared or calls an entry's callback
 * directly. Results are read from the clipboard, the recorded requests and events, the export file
 * or the global index of folder files. Edits go to that global index and mark the file as edited,
 * so the tests look at both, along with the list the table shows afterwards.
 */
#include "tests/game_list_table_fixture.h"

#include "core/global_static_filepath.h"
#include "gamelist/ui_folder_chooser_window.h"
#include "widgets/ui_message_box.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace vexa;
using namespace vexa::test;

namespace {

// Path of the category that holds all the sets. Shown unsorted, row n of it is the set with number
// n, so click_row(2) makes id02 current.
const QStringList all_set = {"internal", "all_set"};
const QString folder_file = QStringLiteral("/folders/mine.ini");

// Every entry text of a menu and its submenus, depth first, separators as "|".
QStringList texts_of(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            texts << QStringLiteral("|");
            continue;
        }
        // A submenu's title comes first, then its entries, indented by two spaces for each level.
        // That is why the tests expect "  -listbrothers" for an entry one level down.
        texts << action->text();
        if (action->menu())
            for (const QString &text : texts_of(action->menu()))
                texts << QStringLiteral("  ") + text;
    }
    return texts;
}

// Searches depth first for an action whose whole text is equal, so "运行游戏" does not match "运行游戏，不隐藏
// UI". Gives null when nothing matches; callers trigger the result without a test, so the label
// must be exact.
QAction *find(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *found = find(action->menu(), text))
                return found;
    }
    return nullptr;
}

// The substitute text keeps a file that cannot be opened apart from an empty one in a comparison.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The table in a scratch program folder (the export goes to .vexa/out.txt),
// with two parents and their clones, and a folder file of two sections.
class TableMenus : public GameListTableTest
{
protected:
    // The current folder has to change before the working folder is made, because that path is
    // relative and would otherwise be created wherever the tests were started.
    void SetUp() override
    {
        GameListTableTest::SetUp();
        old_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        QDir().mkpath(filepath::working_folder());
        message_box::set_sink([this](message_box::Kind, const QString &, const QString &text) { messages << text; });
        bus_owner_ = std::make_unique<QObject>();
        // Entries that only show information announce themselves by this event. The request is
        // taken from the sending table at that moment, so it holds the options of the entry just
        // triggered.
        event_bus().bind_shared(QString::fromLatin1(events::MameShowInfo), bus_owner_.get(), [this](QObject *sender) {
            info_requests << dynamic_cast<GameListTable *>(sender)->new_var_data_for_StartGame();
        });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it must be gone before the fixture is.
        message_box::set_sink(nullptr);
        GameListTableTest::TearDown();
        // Leaves the scratch folder before dir_ removes it in its destructor; some systems refuse
        // to delete the current folder.
        QDir::setCurrent(old_);
    }

    // id00 is the parent of id01 and id02, id03 of id04.
    void make_family_data(ListKind kind = ListKind::Mame)
    {
        // Eight sets, id00 to id07. Those outside both families, id05 to id07, are neither clones
        // nor parents of one.
        make_data(8, kind);
        AllData &data = *global_variable().all_data;
        data.set_data.clone_set = {"id01", "id02", "id04"};
        data.dict_data.clone_to_parent = {{"id01", "id00"}, {"id02", "id00"}, {"id04", "id03"}};
        data.dict_data.parent_to_clone = {{"id00", {"id01", "id02"}}, {"id03", {"id04"}}};
        complete_sets(data);
        GlobalVariable &gv = global_variable();
        // ROOT_FOLDER holds the sets that belong to the file itself; "fav" and "other" are its
        // named sections. The chooser shows neither FOLDER_SETTINGS nor ROOT_FOLDER as a row of
        // its own.
        gv.external_index[folder_file] = {{"FOLDER_SETTINGS", {}},
                                          {"ROOT_FOLDER", {"id07"}},
                                          {"fav", {"id00", "id01", "id03"}},
                                          {"other", {"id05"}}};
        // Being in the index makes a file visible as a category; only membership in this set makes
        // it writable.
        gv.external_index_files_editable = {folder_file};
        make_table(kind);
        set_canvas_height(200);   // every row in view
    }
    // An absent file or section reads as an empty list, the same as a section that was emptied.
    QStringList section(const QString &name) const
    {
        return global_variable().external_index.value(folder_file).value(name);
    }
    QString out_txt() const { return filepath::out_txt(); }

    QTemporaryDir dir_;
    QString old_;
    std::unique_ptr<QObject> bus_owner_;
    QStringList messages;
    QList<StartGameRequest> info_requests;
};

TEST_F(TableMenus, EntriesFollowTheListKind)
{
    make_family_data(ListKind::Mame);
    const QStringList mame = texts_of(table->new_ui_pop_up_menu_for_table());
    EXPECT_TRUE(mame.contains("运行游戏，开启多键盘功能"));
    EXPECT_TRUE(mame.contains("  -listbrothers"));
    EXPECT_TRUE(mame.contains("校验 roms，-verifyroms"));
    EXPECT_TRUE(mame.contains("ROM 校验报告"));
    // The entry is null for this kind rather than disabled, so code using it has to test the
    // pointer.
    EXPECT_EQ(table->new_var_table_menu_entries().copy_alt_title, nullptr);
    EXPECT_EQ(mame.last(), "多选模式");
    const QString path = QDir::toNativeSeparators(out_txt());
    EXPECT_TRUE(mame.contains("  导出当前列表 id 到：" + path));
    EXPECT_TRUE(mame.contains("  导出列表选中项到：" + path));

    // Makes data and table anew, as the set of entries depends on the list kind.
    make_family_data(ListKind::SoftwareList);
    const QStringList sl = texts_of(table->new_ui_pop_up_menu_for_table());
    // QStringList compares whole entries here, so the shorter "运行游戏" checked below is not found
    // inside a longer label.
    EXPECT_FALSE(sl.contains("运行游戏，不隐藏 UI"));
    EXPECT_FALSE(sl.contains("校验 roms，-verifyroms"));
    EXPECT_FALSE(sl.contains("BIOS列表选择器(仅适用部分游戏)"));
    EXPECT_TRUE(sl.contains("运行游戏"));
    EXPECT_TRUE(sl.contains("自定义运行方式"));
    EXPECT_TRUE(sl.contains("ROM 校验报告"));
    EXPECT_NE(table->new_var_table_menu_entries().copy_alt_title, nullptr);
}

// The entries that edit the shown category name it, and are enabled only
// for a section or file the user may write.
TEST_F(TableMenus, ShownFolderEntriesNameTheCategory)
{
    make_family_data();
    struct Case
    {
        QStringList payload;
        bool writable;
        QString suffix;
        bool enabled;
    };
    // The internal category has no suffix and stays disabled although the folder file is writable.
    // A payload without a section names the file alone, with no "|". In the last case the label
    // still names the category and only the permission is missing.
    const Case cases[] = {
        {all_set, true, "", false},
        {{"external_ini_file", folder_file, "fav"}, true, "( /folders/mine.ini|fav )", true},
        {{"external_ini_file", folder_file}, true, "( /folders/mine.ini )", true},
        {{"external_ini_file", folder_file, "fav"}, false, "( /folders/mine.ini|fav )", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payload.join('|').toStdString());
        global_variable().external_index_files_editable =
            c.writable ? QSet<QString>{folder_file} : QSet<QString>{};
        choose(c.payload);
        // Labels and enabled states are refreshed only by this call, so it must follow choose().
        // No value means there is no clicked position.
        table->new_func_table_pop_up_menu_prepare(std::nullopt);
        const auto &entries = table->new_var_table_menu_entries();
        EXPECT_EQ(entries.delete_from_shown_folder->text(), "目录修改，当前目录，删除选中内容。" + c.suffix);
        EXPECT_EQ(entries.delete_from_shown_folder->isEnabled(), c.enabled);
        EXPECT_EQ(entries.shown_folder_edits->title(), "其它：" + c.suffix);
        EXPECT_EQ(entries.shown_folder_edits->isEnabled(), c.enabled);
    }
}

TEST_F(TableMenus, CopyEntriesShowTheCurrentEntryAndTheClickedCell)
{
    make_family_data();
    global_variable().all_data->machine_dict.set_value(2, 1, "Tom & Jerry");   // id02's description
    choose(all_set);
    table->new_func_set_column_width({{"#0", 30}, {"#id", 100}, {"description", 150}, {"year", 60}});
    table->new_func_set_columns_to_show({"#id", "description", "year"});
    click_row(2);
    const auto &entries = table->new_var_table_menu_entries();
    // Columns: icon 0-30, #id 30-130, description 130-280, year 280-340.
    struct Case
    {
        int x;
        QString label;
    };
    // Column ranges include their left edge and exclude the right one: 339 is the last pixel of
    // year, 340 is already past it. The id and description columns give "-" although they hold
    // text; they have copy entries of their own.
    const Case cases[] = {{300, "1982"}, {200, "-"}, {100, "-"}, {20, "-"}, {339, "1982"}, {340, "-"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        table->new_func_table_pop_up_menu_prepare(c.x);
        EXPECT_EQ(entries.copy_clicked_column->text(), c.label);
        EXPECT_EQ(entries.copy_clicked_column->isEnabled(), c.label != "-");
    }
    EXPECT_EQ(entries.copy_id->text(), "id02");
    // The menu doubles "&" to show it; the copy takes the value itself.
    EXPECT_EQ(entries.copy_description->text(), "Tom && Jerry");
    EXPECT_FALSE(entries.copy_translation->isEnabled());   // no such column
    entries.copy_description->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Tom & Jerry");
    // The last case above was x = 340, which left this entry disabled with "-". It has to be
    // prepared over the year column again before it can be triggered.
    table->new_func_table_pop_up_menu_prepare(300);
    entries.copy_clicked_column->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1982");

    // Without a current entry there is no row to take a cell from, so even x = 300, inside the
    // year column, gives nothing to copy.
    global_variable().current_item.reset();
    table->new_func_table_pop_up_menu_prepare(300);
    EXPECT_EQ(entries.copy_id->text(), "-");
    EXPECT_FALSE(entries.copy_id->isEnabled());
    EXPECT_FALSE(entries.copy_clicked_column->isEnabled());
}

TEST_F(TableMenus, SoftwareListCopiesTheAlternativeTitleWhenThereIsOne)
{
    make_data(4, ListKind::SoftwareList);
    AllData &data = *global_variable().all_data;
    // Renames the columns but leaves the values, so what was made as id01's year, "1981", now
    // reads as its alternative title.
    data.columns = {"status", "description", "alt_title"};
    make_table(ListKind::SoftwareList);
    choose(all_set);
    click_row(1);
    const auto &entries = table->new_var_table_menu_entries();
    table->new_func_table_pop_up_menu_prepare(std::nullopt);
    EXPECT_EQ(entries.copy_alt_title->text(), "1981");   // the third column's value
    EXPECT_TRUE(entries.copy_alt_title->isEnabled());
    // An empty title counts as none: the entry shows "-" and is disabled, where an empty label
    // would look broken.
    global_variable().all_data->machine_dict.set_value(1, 2, "");
    table->new_func_table_pop_up_menu_prepare(std::nullopt);
    EXPECT_EQ(entries.copy_alt_title->text(), "-");
    EXPECT_FALSE(entries.copy_alt_title->isEnabled());
}

// Start entries post a start request, information entries send an event; both describe the current
// entry, id03, and differ in their options.
TEST_F(TableMenus, StartAndInformationEntriesFillTheRequest)
{
    make_family_data();
    choose(all_set);
    click_row(3);
    QMenu *menu = table->new_ui_pop_up_menu_for_table();
    find(menu, "运行游戏")->trigger();
    find(menu, "运行游戏，不隐藏 UI")->trigger();
    find(menu, "运行游戏，开启多键盘功能")->trigger();
    ASSERT_EQ(posted.start_requests.size(), 3);
    for (const StartGameRequest &request : posted.start_requests) {
        EXPECT_EQ(request.id, "id03");
        EXPECT_EQ(request.emu_number, -1);
    }
    EXPECT_TRUE(posted.start_requests[0].hide);
    EXPECT_FALSE(posted.start_requests[1].hide);
    EXPECT_EQ(posted.start_requests[2].other_option, QStringList{"-multikeyboard"});
    EXPECT_TRUE(posted.start_requests[0].other_option.isEmpty());

    find(menu, "显示roms信息，-listxml -nodtd（同上，去掉文件头）")->trigger();
    find(menu, "-listclones")->trigger();
    ASSERT_EQ(info_requests.size(), 2);
    // Each option is a separate list element, as a program expects its arguments, not one string
    // with a space.
    EXPECT_EQ(info_requests[0].other_option, (QStringList{"-listxml", "-nodtd"}));
    EXPECT_EQ(info_requests[1].other_option, QStringList{"-listclones"});
    EXPECT_EQ(info_requests[1].id, "id03");
    // Still three: showing information must not start a game.
    EXPECT_EQ(posted.start_requests.size(), 3);
}

// Exported lines are ordered by id, whatever order the table shows.
TEST_F(TableMenus, ExportsWriteSortedLinesWithTabTerminatedCells)
{
    make_family_data();
    table->set_sort("description", true);
    choose(all_set);
    table->new_func_set_columns_to_show({"#id", "translation", "year"});
    table->new_func_multi_select_mode_bind(true);
    // Rows 2 and 5 of eight mirror each other (7 - 2 = 5), so id02 and id05 are selected whichever
    // direction the sort runs.
    click_row(2);
    click_row(5, Qt::ControlModifier);
    const QByteArray bom("\xEF\xBB\xBF");
#ifdef Q_OS_WIN
    // The export uses the line ending of the platform, so the expected bytes differ.
    const QByteArray end("\r\n");
#else
    const QByteArray end("\n");
#endif
    table->new_func_table_pop_up_menu_callback_export_selected(false);
    const QStringList selected = {table->new_func_table_get_id_from_row_number(2),
                                  table->new_func_table_get_id_from_row_number(5)};
    EXPECT_EQ(read_file(out_txt()), bom + "id02" + end + "id05" + end);
    EXPECT_TRUE(selected.contains("id02") && selected.contains("id05"));

    // "translation" is not a column of this data set: skipped.
    table->new_func_table_pop_up_menu_callback_export_selected(true);
    // The shown columns decide the cells: id, then year. A tab follows the last cell too, giving
    // "id02", tab, "1982", tab.
    EXPECT_EQ(read_file(out_txt()), bom + "id02\t1982\t" + end + "id05\t1980\t" + end);

    // The whole list ignores the selection of two: all eight ids are expected, id00 to id07.
    table->new_func_table_pop_up_menu_callback_export_current_list(false);
    QByteArray ids = bom;
    for (int i = 0; i < 8; ++i)
        ids += QStringLiteral("id%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8() + end;
    EXPECT_EQ(read_file(out_txt()), ids);
    EXPECT_TRUE(messages.isEmpty());
}

// With nothing to write, an export removes the earlier file, so old results cannot be mistaken for
// new ones.
TEST_F(TableMenus, ExportOfAnEmptyListDeletesTheFile)
{
    make_family_data();
    // An unknown category is not an error; it shows no rows.
    choose({"internal", "no such category"});
    ASSERT_EQ(table->new_var_row_numbers(), 0);
    QFile old(out_txt());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();
    // The remembered id is not in the shown list, so exporting the selection also finds nothing to
    // write.
    table->new_var_remember_selected_items()->insert("id01");
    table->new_func_table_pop_up_menu_callback_export_selected(true);
    EXPECT_FALSE(QFile::exists(out_txt()));
    table->new_func_table_pop_up_menu_callback_export_current_list(false);   // no file: no error
    EXPECT_FALSE(QFile::exists(out_txt()));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TableMenus, FailedExportIsReportedAndLeavesNoFile)
{
    make_family_data();
    choose(all_set);
    // A folder of the same name makes opening the file for writing fail without touching any
    // permissions.
    ASSERT_TRUE(QDir().mkpath(out_txt()));   // a folder where the file should go
    table->new_func_table_pop_up_menu_callback_export_current_list(true);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("无法写入："));
    // The cleanup after a failure must not remove the folder that was in the way.
    EXPECT_TRUE(QFileInfo(out_txt()).isDir());
}

// The chooser lists editable files only, with their sections; the menu
// command returns once the window is closed.
TEST_F(TableMenus, AddToAChosenFolderThroughItsWindow)
{
    make_family_data();
    GlobalVariable &gv = global_variable();
    // In the index but not in the editable set, so none of its rows may turn up in seen_rows.
    gv.external_index["/folders/read_only.ini"] = {{"ROOT_FOLDER", {}}, {"x", {}}};
    gv.external_index_files_be_edited.clear();
    choose(all_set);
    table->new_func_multi_select_mode_bind(true);
    click_row(5);
    click_row(6, Qt::ControlModifier);

    QStringList seen_rows;
    // Must be called before the menu command. That command waits in its own event loop until the
    // window closes, and the zero timer fires inside that loop, where it plays the user. The
    // identifier is captured by value because the argument is a temporary that is gone by then.
    const auto confirm_on = [&](const QString &identifier) {
        QTimer::singleShot(0, [&, identifier] {
            Folder_Chooser_Window *window = nullptr;
            // The command does not hand out its window, so it is looked up here. Testing for
            // visibility passes over a closed window of an earlier round.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *chooser = qobject_cast<Folder_Chooser_Window *>(top); chooser && chooser->isVisible())
                    window = chooser;
            ASSERT_NE(window, nullptr);
            // No modal window is active, so waiting for the chooser does not block input to the
            // other windows.
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            QTreeWidget *tree = window->new_ui_tree();
            seen_rows.clear();
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                seen_rows << (*it)->text(0) + "=" + (*it)->text(1);
            // As the user has it: the window active, the tree with the
            // focus, which makes its first row current without choosing it.
            // "确认" then does nothing and the window stays.
            QApplication::setActiveWindow(window);
            tree->setFocus(Qt::ActiveWindowFocusReason);
            EXPECT_NE(tree->currentItem(), nullptr);
            // The row made current by focus is the first one, the file's own, which stands for
            // ROOT_FOLDER. A confirmation wrongly taking that row would show up in this list.
            const QStringList before = section("ROOT_FOLDER");
            QPushButton *confirm = nullptr;
            for (QPushButton *button : window->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("确认"))
                    confirm = button;
            ASSERT_NE(confirm, nullptr);
            QTest::mouseClick(confirm, Qt::LeftButton);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(section("ROOT_FOLDER"), before);
            // Relies on the set being empty before the command starts, which is why it is cleared
            // between rounds whenever an edit has filled it.
            EXPECT_TRUE(global_variable().external_index_files_be_edited.isEmpty());
            // A click on the row chooses it.
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                // An identifier is the file path, followed by "|" and the section name for a
                // section's row.
                if ((*it)->data(0, Folder_Chooser_Window::identifier_role).toString() != identifier)
                    continue;
                // A row scrolled out of view has its rectangle outside the viewport, and a click
                // there would miss it.
                tree->scrollToItem(*it);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            }
            // Now that a row is chosen, the same button carries out the edit and closes the
            // window, which lets the waiting command return.
            QTest::mouseClick(confirm, Qt::LeftButton);
        });
    };
    confirm_on(folder_file + "|fav");
    table->new_func_table_pop_up_menu_callback_add_to_chosen_folder();
    EXPECT_EQ(seen_rows, (QStringList{"mine.ini=/folders/mine.ini", "fav=fav", "other=other"}));
    EXPECT_EQ(section("fav"), (QStringList{"id00", "id01", "id03", "id05", "id06"}));
    EXPECT_TRUE(gv.external_index_files_be_edited.contains(folder_file));

    // All there already: nothing changes, the file is not marked.
    gv.external_index_files_be_edited.clear();
    confirm_on(folder_file + "|fav");
    table->new_func_table_pop_up_menu_callback_add_to_chosen_folder();
    EXPECT_TRUE(gv.external_index_files_be_edited.isEmpty());

    // The file's own row stands for its ROOT_FOLDER list; deleting takes
    // only what the target holds.
    confirm_on(folder_file);
    table->new_func_table_pop_up_menu_callback_add_to_chosen_folder();
    // New ids go to the end in the order id05, id06; the section is not sorted.
    EXPECT_EQ(section("ROOT_FOLDER"), (QStringList{"id07", "id05", "id06"}));
    gv.external_index_files_be_edited.clear();
    confirm_on(folder_file + "|other");
    // Both id05 and id06 are selected, but "other" holds only id05. The absent one is passed over
    // and the section ends up empty, not removed from the check by an error.
    table->new_func_table_pop_up_menu_callback_delete_from_chosen_folder();
    EXPECT_TRUE(section("other").isEmpty());
    EXPECT_TRUE(gv.external_index_files_be_edited.contains(folder_file));
    // The shown category was not reloaded.
    EXPECT_FALSE(posted.events.contains(QString::fromLatin1(events::RequestForIndexInfo)));
}

TEST_F(TableMenus, DeletingFromTheShownFolderReloadsItOutsideASearch)
{
    make_family_data();
    const QStringList fav = {"external_ini_file", folder_file, "fav"};
    choose(fav);
    // Tests that expect a reload set this to the shown category beforehand.
    index_panel_payload = fav;
    ASSERT_EQ(table->new_var_list_to_show(), (QStringList{"id00", "id01", "id03"}));
    click_row(1);
    table->new_func_table_pop_up_menu_callback_delete_from_shown_folder();
    EXPECT_EQ(section("fav"), (QStringList{"id00", "id03"}));
    // Outside a search the table asks for the category again instead of cutting its own list.
    EXPECT_TRUE(posted.events.contains(QString::fromLatin1(events::RequestForIndexInfo)));
    EXPECT_EQ(table->new_var_list_to_show(), (QStringList{"id00", "id03"}));
    EXPECT_TRUE(global_variable().external_index_files_be_edited.contains(folder_file));
}

// The four whole-category edits, each from the same starting category.
TEST_F(TableMenus, WholeCategoryEditsOfTheShownFolder)
{
    make_family_data();
    const QStringList fav = {"external_ini_file", folder_file, "fav"};
    struct Case
    {
        Shown_Folder_Edit edit;
        QStringList start;
        QStringList after;
    };
    // Whatever is not in clone_set counts as a parent, so Delete_Parents also takes id05, which
    // has no clones. Adding clones to id00, id01, id03 brings id02 and id04, as id01 is there
    // already. Adding parents to id02, id04, id05 brings id00 and id03; id05 has none.
    const Case cases[] = {
        {Shown_Folder_Edit::Delete_Parents, {"id00", "id01", "id05"}, {"id01"}},
        {Shown_Folder_Edit::Delete_Clones, {"id00", "id01", "id05"}, {"id00", "id05"}},
        {Shown_Folder_Edit::Add_Clones_Of_Parents, {"id00", "id01", "id03"}, {"id00", "id01", "id03", "id02", "id04"}},
        {Shown_Folder_Edit::Add_Parents_Of_Clones, {"id02", "id04", "id05"}, {"id02", "id04", "id05", "id00", "id03"}},
        // Nothing to do: the file is not marked edited.
        {Shown_Folder_Edit::Delete_Clones, {"id00", "id05"}, {"id00", "id05"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edit));
        GlobalVariable &gv = global_variable();
        gv.external_index[folder_file]["fav"] = c.start;
        gv.external_index_files_be_edited.clear();
        // The section was replaced directly in the global index, so the table has to drop what it
        // kept from the previous case before choosing again.
        table->new_func_forget_index_data();
        choose(fav);
        table->new_func_table_pop_up_menu_callback_shown_folder_edit(c.edit);
        QStringList after = section("fav");
        QStringList expected = c.after;
        // Both sides are sorted because only the content matters here, not where an edit places
        // its ids.
        after.sort();
        expected.sort();
        EXPECT_EQ(after, expected);
        EXPECT_EQ(gv.external_index_files_be_edited.contains(folder_file), c.start != c.after);
        QStringList shown = table->new_var_list_to_show();
        shown.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(TableMenus, DeletingClonesDuringASearchCutsTheSearchList)
{
    make_family_data();
    const QStringList fav = {"external_ini_file", folder_file, "fav"};
    choose(fav);
    index_panel_payload = fav;
    // All three ids of "fav" contain "id0", so the search list starts out equal to the category.
    table->new_func_search("id0", false);
    ASSERT_EQ(table->new_var_row_numbers(), 3);
    table->new_func_table_pop_up_menu_callback_shown_folder_edit(Shown_Folder_Edit::Delete_Clones);
    EXPECT_EQ(table->new_var_list_to_show(), (QStringList{"id00", "id03"}));
    // The category behind the search has changed but is not fetched again yet. This flag remembers
    // that, and clearing the search acts on it.
    EXPECT_TRUE(table->new_var_flag_current_index_be_edited);
    EXPECT_FALSE(posted.events.contains(QString::fromLatin1(events::RequestForIndexInfo)));
    // Adding leaves the search list as it is, and still marks the category.
    table->new_func_table_pop_up_menu_callback_shown_folder_edit(Shown_Folder_Edit::Add_Clones_Of_Parents);
    EXPECT_EQ(table->new_var_list_to_show(), (QStringList{"id00", "id03"}));
    // Clearing the search refetches the edited category.
    table->new_func_search_clear();
    EXPECT_TRUE(posted.events.contains(QString::fromLatin1(events::RequestForIndexInfo)));
    QStringList shown = table->new_var_list_to_show();
    shown.sort();
    // The two remaining parents, id00 and id03, plus the clones added during the search: id01,
    // id02 and id04.
    EXPECT_EQ(shown, (QStringList{"id00", "id01", "id02", "id03", "id04"}));
}

// A derived table (the collapsible list) appends its entries after
// "多选模式" and replaces the export of the current list.
class Table_With_Own_Entries : public GameList_99
{
public:
    int exports = 0;
    bool last_with_cells = false;
    void new_func_table_pop_up_menu_callback_export_current_list(bool with_cells) override
    {
        ++exports;
        last_with_cells = with_cells;
        // With false as the last argument the file has no byte-order mark, unlike the exports
        // above. The ids are given out of order on purpose: they must still be written as id01,
        // id03.
        new_func_export_ids({"id03", "id01"}, with_cells, false);
    }

protected:
    void new_func_table_pop_up_menu_add_entries(QMenu *menu) override
    {
        menu->addSeparator();
        menu->addAction(QStringLiteral("close all"));
        menu->addSeparator();
    }
};

TEST_F(TableMenus, DerivedTableAddsEntriesAndReplacesTheListExport)
{
    make_family_data();
    Table_With_Own_Entries derived;
    GlobalVariable &gv = global_variable();
    derived.new_func_feed_data(gv.all_data.get(), &gv.external_index);
    // "#id" is not among the data's own columns and has to be added to be available for display.
    derived.new_func_set_all_columns(gv.all_data->columns + QStringList{"#id"});
    derived.new_func_set_columns_to_show({"#id"});
    derived.new_func_show_gamelist_again();
    choose(all_set);
    QMenu *menu = derived.new_ui_pop_up_menu_for_table();
    const QStringList texts = texts_of(menu);
    EXPECT_EQ(texts.mid(texts.size() - 4), (QStringList{"多选模式", "|", "close all", "|"}));
    // The label without "id" is the export with cells, so the override must receive true. With
    // "#id" as the only shown column, each line is the id and its closing tab.
    find(menu, "导出当前列表到：" + QDir::toNativeSeparators(out_txt()))->trigger();
    EXPECT_EQ(derived.exports, 1);
    EXPECT_TRUE(derived.last_with_cells);
#ifdef Q_OS_WIN
    EXPECT_EQ(read_file(out_txt()), "id01\t\r\nid03\t\r\n");
#else
    EXPECT_EQ(read_file(out_txt()), "id01\t\nid03\t\n");
#endif
}

TEST_F(TableMenus, MultiSelectEntryFollowsAndSwitchesTheMode)
{
    make_family_data();
    const auto &entries = table->new_var_table_menu_entries();
    table->new_func_multi_select_mode_bind(true);
    // Preparing copies the table's mode into the check mark; triggering the entry then switches
    // the mode itself off.
    table->new_func_table_pop_up_menu_prepare(std::nullopt);
    EXPECT_TRUE(entries.multi_select->isChecked());
    entries.multi_select->trigger();
    EXPECT_FALSE(table->new_var_tk_gamelist_multi_select_mode());
}

// Right button on a row: the menu opens where the desktop opens menus (on
// the release over the same row on Linux, else on the press); in
// multi-select mode a selected row keeps the selection.
TEST_F(TableMenus, RightClickOpensTheMenuOverTheRow)
{
    make_family_data();
    choose(all_set);
    table->new_func_multi_select_mode_bind(true);
    click_row(1);
    click_row(2, Qt::ControlModifier);
    QMenu *menu = table->new_ui_pop_up_menu_for_table();
    QWidget *canvas = table->viewport();
    const auto right_click = [&](int row) {
        QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, QPoint(250, row * row_height + 10));
    };
    // Row 2 belongs to the selection, so id01 and id02 both stay selected.
    right_click(2);
    EXPECT_TRUE(menu->isVisible());
    // Hidden after each check, or the next visibility test could pass on a menu still open from
    // before.
    menu->hide();
    EXPECT_EQ(*table->new_var_remember_selected_items(), (QSet<QString>{"id01", "id02"}));

    // Row 4 is outside the selection, so a right click replaces the selection with id04 alone.
    right_click(4);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_EQ(*table->new_var_remember_selected_items(), QSet<QString>{"id04"});

    if (GameList_5::menu_on_release) {
        // Released over another row: no menu, no selection.
        QTest::mousePress(canvas, Qt::RightButton, Qt::NoModifier, QPoint(250, 10));
        QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, QPoint(250, 50));
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(*table->new_var_remember_selected_items(), QSet<QString>{"id04"});
    }
}

TEST_F(TableMenus, RightClickOnTheHeaderOpensTheColumnMenu)
{
    make_family_data();
    QWidget *header = table->new_ui_header();
    QMenu *menu = table->new_ui_pop_up_menu_for_header();
    // The header has a menu of its own, separate from the one for rows, and a click at half its
    // height opens it.
    QTest::mouseClick(header, Qt::RightButton, Qt::NoModifier, QPoint(60, header_height / 2));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(texts_of(menu), (QStringList{"|", "选择列表显示项目"}));
    menu->hide();
}

} // namespace
