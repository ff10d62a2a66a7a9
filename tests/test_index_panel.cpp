/*
 * Exercises the index panel through real Qt widgets: how row identifiers turn into payloads, which
 * rows appear, and what clicks, keys, menus, the edit mark and the search box do. The fixture
 * fills the shared global tables first, builds a panel from them, then records the payload of each
 * choice event in a list that the tests clear and compare. Rows are looked up by an identifier
 * made of kind, file or category, and section, joined with "|". Mouse tests need a shown and
 * laid-out panel, so the fixture shows it and drains pending events before a test body runs. The
 * last two tests build panels of their own, for a large category and for the software list kind.
 */
#include "shell_test_support.h"

#include "core/global_static.h"
#include "core/global_static_key_word_translation.h"
#include "data/index_payload.h"
#include "index/ui_index.h"
#include "index/ui_treeview_for_index.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QMenu>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(IndexPayload, DerivedFromRowIdentifiers)
{
    struct Case
    {
        const char *identifier;
        // The parent's identifier, or an empty string for a top-level row. It fixes where the
        // second-level key starts, which the identifier alone cannot tell once a key contains "|".
        const char *parent;
        QStringList payload;
    };
    // With parent "external_source_ini|s.source_ini", the text left over from
    // "external_source_ini|s.source_ini|a|b" is "a|b" and stays one payload element. A plain split
    // at "|" would give four elements instead of three.
    const Case cases[] = {
        {"internal|all_set", "", {"internal", "all_set"}},
        {"internal|year|1980", "internal|year", {"internal", "year", "1980"}},
        {"internal|chip cpu", "", {"internal", "chip cpu"}},
        {"external_ini_file|folders/a.ini", "", {"external_ini_file", "folders/a.ini"}},
        {"external_ini_file|folders/a.ini|Shooters", "external_ini_file|folders/a.ini",
         {"external_ini_file", "folders/a.ini", "Shooters"}},
        // A level-2 key may itself hold "|".
        {"external_source_ini|s.source_ini|a|b", "external_source_ini|s.source_ini",
         {"external_source_ini", "s.source_ini", "a|b"}},
        {"external_xml_ini|x.xml_ini|nes", "external_xml_ini|x.xml_ini", {"external_xml_ini", "x.xml_ini", "nes"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identifier);
        const QStringList payload = index_payload_from_identifier(c.identifier, c.parent);
        EXPECT_EQ(payload, c.payload);
        // Joining the payload must give back the same identifier, so a payload can be used to find
        // its row again, even with "|" inside the last element.
        EXPECT_EQ(index_identifier_from_payload(payload), c.identifier);
    }
    // An absent payload, which stands for no choice, maps to an empty identifier.
    EXPECT_EQ(index_identifier_from_payload(std::nullopt), "");
}

// A filled index panel with a receiver of <<IndexBeChosen>>.
class IndexPanel : public ::testing::Test
{
protected:
    // The order matters: the application object must exist before any widget, the shared state is
    // reset before it is filled, and the tables are filled before the panel takes its rows from
    // them.
    void SetUp() override
    {
        ASSERT_TRUE(shell_test::ensure_widget_application());
        // The edit mark picture is read from the program's images folder.
        old_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(VEXA_BIN_DIR)));
        shell_test::reset_shared_state();
        GlobalVariable &gv = global_variable();
        // FOLDER_SETTINGS and ROOT_FOLDER are special sections that get no rows of their own. The
        // "a|b" section is there so that the tests meet a key holding the separator.
        gv.external_index["f/b.ini"] = {{"FOLDER_SETTINGS", {}}, {"ROOT_FOLDER", {"sf2"}}, {"Shooters", {"mslug"}},
                                        {"Fighters", {"sf2"}}, {"a|b", {}}};
        gv.external_index["f/a.ini"] = {{"FOLDER_SETTINGS", {}}, {"ROOT_FOLDER", {}}};
        // Just f/b.ini is listed as editable, so f/a.ini serves as the read-only folder file when
        // the menu's edit mark entry is checked.
        gv.external_index_files_editable = {"f/b.ini"};
        gv.external_index_by_source["f/src.source_ini"] = {{"FOLDER_SETTINGS", {}}, {"ROOT_FOLDER", {}},
                                                           {"capcom", {"cps1.cpp"}}};
        panel_ = std::make_unique<GameIndex>();
        panel_->resize(250, 400);
        panel_->new_func_index_set_content_internal(gv.internal_index(), index_translation(ListKind::Mame),
                                                    index_order(ListKind::Mame));
        panel_->new_func_index_set_content_external_ini(gv.external_index);
        panel_->new_func_index_set_content_external_source_ini(gv.external_index_by_source);
        // The handler reads the payload from the sending panel while the event is being delivered
        // and appends it, so chosen_ keeps the choices in order, including empty ones and repeats.
        event_bus().bind_exclusive(events::IndexBeChosen, panel_.get(), [this](QObject *sender) {
            chosen_ << qobject_cast<GameIndex *>(sender)->new_var_data_for_virtual_event;
        });
        panel_->show();
        // Lets the pending show and layout events run, so that the row rectangles used for mouse
        // positions are real before the first click.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Destroys the panel while chosen_ still exists. Left to the member order, chosen_ would
        // go first, because it is declared after panel_, and the event handler writes to it.
        panel_.reset();
        shell_test::reset_shared_state();
        // The working directory belongs to the whole process, so it is put back for tests that run
        // after this one.
        QDir::setCurrent(old_);
    }
    Treeview_for_index *tree() const { return panel_->tree(); }
    // Looks in the main tree. The search results live in a second tree with items of their own, so
    // rows from there are matched by identifier or payload, not by pointer.
    QTreeWidgetItem *item(const char *id) const { return panel_->item_of(QString::fromUtf8(id)); }
    QStringList top_texts() const
    {
        QStringList texts;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            texts << tree()->topLevelItem(i)->text(0);
        return texts;
    }
    // Scrolls first because the rectangle is in viewport coordinates: a row outside the visible
    // part would give a point that hits nothing. The event goes to the viewport, which is the
    // widget that receives mouse input in a Qt item view.
    void click(QTreeWidgetItem *row, Qt::MouseButton button = Qt::LeftButton)
    {
        tree()->scrollToItem(row);
        const QRect rect = tree()->visualItemRect(row);
        QTest::mouseClick(tree()->viewport(), button, {}, rect.center());
    }

    QString old_;
    std::unique_ptr<GameIndex> panel_;
    // Choices in the order they arrived. An element without a value is a choice event with an
    // empty payload.
    QList<IndexPayload> chosen_;
};

TEST_F(IndexPanel, RowsFollowTheIndexOrderThenTheFolderFiles)
{
    const KeyWordTable &names = index_translation(ListKind::Mame);
    // Categories the data set lacks are skipped, except the two availability
    // lists; keys outside the order are not shown.
    EXPECT_EQ(top_texts(), QStringList({names.value("all_set"), names.value("available_set"),
                                        names.value("unavailable_set"), names.value("parent_set"),
                                        names.value("clone_set"), names.value("bios"), names.value("year"), "a.ini",
                                        "b.ini", "src.source_ini"}));
    QStringList years;
    for (int i = 0; i < item("internal|year")->childCount(); ++i)
        years << item("internal|year")->child(i)->text(0);
    EXPECT_EQ(years, QStringList({"1980", "1990", "1991", "1996"}));
    EXPECT_EQ(item("internal|bios")->childCount(), 0);
    // Sections sorted, the two special sections left out.
    QStringList sections;
    for (int i = 0; i < item("external_ini_file|f/b.ini")->childCount(); ++i)
        sections << item("external_ini_file|f/b.ini")->child(i)->text(0);
    EXPECT_EQ(sections, QStringList({"Fighters", "Shooters", "a|b"}));
    EXPECT_EQ(item("external_ini_file|f/a.ini")->childCount(), 0);
    // Ten top-level rows are seven internal categories plus three files. The eight second-level
    // rows are four years, three sections of b.ini and the single capcom section.
    EXPECT_EQ(panel_->row_counts(), qMakePair(10, 4 + 3 + 1));
}

TEST_F(IndexPanel, ClickAndReturnChooseTheRowsPayload)
{
    struct Case
    {
        const char *row;
        QStringList payload;
    };
    const Case cases[] = {
        {"internal|clone_set", {"internal", "clone_set"}},
        {"internal|year|1991", {"internal", "year", "1991"}},
        {"external_ini_file|f/b.ini", {"external_ini_file", "f/b.ini"}},
        {"external_ini_file|f/b.ini|a|b", {"external_ini_file", "f/b.ini", "a|b"}},
        {"external_source_ini|f/src.source_ini|capcom", {"external_source_ini", "f/src.source_ini", "capcom"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        QTreeWidgetItem *row = item(c.row);
        ASSERT_NE(row, nullptr);
        // A second-level row can be clicked only while its parent is open. The rows opened here
        // stay open, which the second loop below has to undo.
        if (row->parent())
            row->parent()->setExpanded(true);
        chosen_.clear();
        click(row);
        // Exactly one event per click: the click also changes the current row, and that change
        // must not count as a second choice.
        ASSERT_EQ(chosen_.size(), 1);
        EXPECT_EQ(chosen_.first(), c.payload);
        EXPECT_EQ(tree()->currentItem(), row);  // the click also selects it

        chosen_.clear();
        // Return is checked on its own, with the row already current from the click. It must send
        // the same payload again although nothing about the selection changes.
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_Return);
        ASSERT_EQ(chosen_.size(), 1);
        EXPECT_EQ(chosen_.first(), c.payload);
    }
    // A press on a row's open/close mark chooses, selects and opens it.
    for (const Case &c : {Case{"internal|year", {"internal", "year"}},
                          Case{"external_ini_file|f/b.ini", {"external_ini_file", "f/b.ini"}}}) {
        SCOPED_TRACE(c.row);
        QTreeWidgetItem *row = item(c.row);
        row->setExpanded(false);
        // Moves the current row elsewhere first, so that finding it on the pressed row afterwards
        // proves the press moved it.
        tree()->setCurrentItem(item("internal|all_set"));
        chosen_.clear();
        const QRect rect = tree()->visualItemRect(row);
        // A row's rectangle begins right of its indentation, where the open/close mark is drawn.
        // Half an indentation to the left is the middle of that area: with an indentation of 20
        // the press lands 10 pixels left of the text cell.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() - tree()->indentation() / 2, rect.center().y()));
        ASSERT_EQ(chosen_.size(), 1);
        EXPECT_EQ(chosen_.first(), c.payload);
        EXPECT_EQ(tree()->currentItem(), row);
        EXPECT_TRUE(row->isSelected());
        EXPECT_TRUE(row->isExpanded());
    }
    // A click below the last row chooses nothing.
    chosen_.clear();
    // Closing the rows leaves ten short lines in a panel 400 pixels high, so a point two pixels
    // above the bottom edge lies below the last one.
    tree()->collapseAll();
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, QPoint(20, tree()->viewport()->height() - 2));
    EXPECT_TRUE(chosen_.isEmpty());
}

TEST_F(IndexPanel, SpaceAndRightOpenRowsWithoutMovingTheFocus)
{
    QTreeWidgetItem *year = item("internal|year");
    tree()->setCurrentItem(year);
    tree()->setFocus();
    // Right only opens a row, while Space toggles it. A stock Qt tree may step into the first
    // child when Right is pressed on an open row, which is why the key is pressed twice.
    QTest::keyClick(tree(), Qt::Key_Right);
    EXPECT_TRUE(year->isExpanded());
    EXPECT_EQ(tree()->currentItem(), year);
    QTest::keyClick(tree(), Qt::Key_Right);  // already open: the focus stays
    EXPECT_EQ(tree()->currentItem(), year);
    QTest::keyClick(tree(), Qt::Key_Space);
    EXPECT_FALSE(year->isExpanded());
    QTest::keyClick(tree(), Qt::Key_Space);
    EXPECT_TRUE(year->isExpanded());
    // A row without children does not open.
    QTreeWidgetItem *bios = item("internal|bios");
    tree()->setCurrentItem(bios);
    QTest::keyClick(tree(), Qt::Key_Space);
    EXPECT_FALSE(bios->isExpanded());
    EXPECT_TRUE(chosen_.isEmpty());  // none of these keys chooses a row
}

TEST_F(IndexPanel, HomeEndAndTheWheelMoveOnlyTheView)
{
    // A low panel with 18 rows, ten top-level and eight below them, forces a scroll range. Without
    // one, Home, End and the wheel would have nothing to move.
    panel_->resize(250, 120);
    tree()->expandAll();
    QCoreApplication::processEvents();
    QScrollBar *bar = tree()->verticalScrollBar();
    // Guards the checks below: with too short a range the wheel step would be cut off at the
    // maximum, and the comparison with wheel_rows would tell nothing.
    ASSERT_GT(bar->maximum(), 3);
    QTreeWidgetItem *focused = item("internal|parent_set");
    tree()->setCurrentItem(focused);
    tree()->setFocus();
    QTest::keyClick(tree(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(tree()->currentItem(), focused);
    QTest::keyClick(tree(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(tree()->currentItem(), focused);

    const QPoint at = tree()->viewport()->rect().center();
    // Builds the event by hand to control the delta. Qt reports 120 for one notch of an ordinary
    // wheel, and a negative value scrolls down. sendEvent delivers at once, so the bar can be read
    // right after the call.
    const auto wheel = [&](int delta) {
        QWheelEvent event(at, tree()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tree()->viewport(), &event);
    };
    wheel(-120);
    // The bar's value counts rows here, not pixels, so one notch moves it by exactly wheel_rows.
    EXPECT_EQ(bar->value(), Treeview_for_index::wheel_rows);
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    // The small deltas of a touchpad add up: a notch's worth is a notch.
    wheel(-30);
    EXPECT_EQ(bar->value(), 0);
    // The first 30 alone moved nothing. These three bring the sum to 4 x 30 = 120, one full notch,
    // so the view moves by a whole step at the end and not by fractions on the way.
    wheel(-30);
    wheel(-30);
    wheel(-30);
    EXPECT_EQ(bar->value(), Treeview_for_index::wheel_rows);
}

TEST_F(IndexPanel, RequestsRepeatOrReloadTheChoice)
{
    // The initial selection also sends a choice event. It is cleared so that the next request can
    // be counted alone.
    panel_->new_func_index_initial_select("internal|year|1980");
    ASSERT_EQ(chosen_.size(), 1);
    chosen_.clear();
    // The result is checked straight after post, without running the event loop, so the request
    // must be handled before post returns.
    event_bus().post(events::RequestForIndexInfo, panel_.get());
    ASSERT_EQ(chosen_.size(), 1);
    EXPECT_EQ(chosen_.first(), QStringList({"internal", "year", "1980"}));

    // Twice: first empty, then the owned list, even when it was chosen already.
    for (int round = 0; round < 2; ++round) {
        chosen_.clear();
        event_bus().post(events::RequestForAvailableGameList, panel_.get());
        ASSERT_EQ(chosen_.size(), 2);
        EXPECT_FALSE(chosen_[0].has_value());
        EXPECT_EQ(chosen_[1], QStringList({"internal", "available_set"}));
        EXPECT_EQ(tree()->currentItem(), item("internal|available_set"));
    }
}

TEST_F(IndexPanel, MenuEntriesForFolderFilesNeedTheFocusedRow)
{
    QTreeWidgetItem *section = item("external_ini_file|f/b.ini|Shooters");
    QTreeWidgetItem *file = item("external_ini_file|f/b.ini");
    QTreeWidgetItem *read_only = item("external_ini_file|f/a.ini");
    tree()->setCurrentItem(item("internal|year"));

    // Not the focused row: "-" and both entries off.
    panel_->new_func_prepare_menu(section);
    EXPECT_EQ(panel_->out_of_range_action()->text(), "-");
    EXPECT_FALSE(panel_->out_of_range_action()->isEnabled());
    EXPECT_FALSE(panel_->edit_mark_action()->isEnabled());

    tree()->setCurrentItem(section);
    panel_->new_func_prepare_menu(section);
    EXPECT_EQ(panel_->out_of_range_action()->text(), "查看超出范围的项目：f/b.ini|[Shooters]");
    EXPECT_TRUE(panel_->out_of_range_action()->isEnabled());
    EXPECT_TRUE(panel_->edit_mark_action()->isEnabled());

    // A file row has no section in its identifier, so its entry refers to the file's ROOT_FOLDER
    // section, which is not shown as a row.
    tree()->setCurrentItem(file);
    panel_->new_func_prepare_menu(file);
    EXPECT_EQ(panel_->out_of_range_action()->text(), "查看超出范围的项目：f/b.ini|[ROOT_FOLDER]");

    // A file the process may not write: the list of out-of-range ids, no mark.
    tree()->setCurrentItem(read_only);
    panel_->new_func_prepare_menu(read_only);
    EXPECT_TRUE(panel_->out_of_range_action()->isEnabled());
    EXPECT_FALSE(panel_->edit_mark_action()->isEnabled());

    // Internal and read-only kinds never offer them.
    QTreeWidgetItem *source = item("external_source_ini|f/src.source_ini");
    tree()->setCurrentItem(source);
    panel_->new_func_prepare_menu(source);
    EXPECT_FALSE(panel_->out_of_range_action()->isEnabled());
}

TEST_F(IndexPanel, RightClickOpensTheMenuWithoutSelectingOrChoosing)
{
    tree()->setCurrentItem(item("internal|all_set"));
    int opened = 0;
    // The menu runs its own loop: close it as soon as it shows.
    auto close_when_shown = [&] {
        // The menu's loop blocks the click call until the menu closes, so the closing timer has to
        // be queued before the click. With a delay of zero it fires inside that loop, where the
        // menu is already visible.
        QTimer::singleShot(0, panel_.get(), [&] {
            if (panel_->context_menu()->isVisible()) {
                ++opened;
                panel_->context_menu()->close();
            }
        });
    };
    close_when_shown();
    click(item("internal|clone_set"), Qt::RightButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(tree()->currentItem(), item("internal|all_set"));
    // The right click left the focus on all_set, so the menu was prepared for a row other than the
    // focused one and shows the neutral text.
    EXPECT_EQ(panel_->out_of_range_action()->text(), "-");
    EXPECT_TRUE(chosen_.isEmpty());

    // Where there is no row, no menu.
    tree()->collapseAll();
    close_when_shown();
    QTest::mouseClick(tree()->viewport(), Qt::RightButton, {}, QPoint(20, tree()->viewport()->height() - 2));
    // No menu loop runs this time, so the timer is still pending. Running it here lets it find the
    // menu hidden, and does so while the local counter it refers to still exists.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 1);
}

TEST_F(IndexPanel, EditMarkMovesTogglesAndCancels)
{
    GlobalVariable &gv = global_variable();
    QTreeWidgetItem *shooters = item("external_ini_file|f/b.ini|Shooters");
    QTreeWidgetItem *fighters = item("external_ini_file|f/b.ini|Fighters");

    tree()->setCurrentItem(shooters);
    // Toggling acts on the current row. The mark is kept in several places that must agree: the
    // marked item, the row's icon, and two globals holding the payload as a list and as a joined
    // identifier.
    panel_->new_func_toggle_edit_mark();
    EXPECT_EQ(panel_->marked_item(), shooters);
    EXPECT_FALSE(shooters->icon(0).isNull());
    EXPECT_EQ(gv.index_item_for_edit, QStringList({"external_ini_file", "f/b.ini", "Shooters"}));
    EXPECT_EQ(gv.index_item_for_edit__info, "external_ini_file|f/b.ini|Shooters");

    tree()->setCurrentItem(fighters);
    // There is one mark at most. Toggling on another row moves it, so the old row loses its icon
    // and the globals switch to the new section in the same call.
    panel_->new_func_toggle_edit_mark();
    EXPECT_EQ(panel_->marked_item(), fighters);
    EXPECT_TRUE(shooters->icon(0).isNull());
    EXPECT_EQ(gv.index_item_for_edit.value(2), "Fighters");

    panel_->new_func_toggle_edit_mark();  // on the marked row: off
    EXPECT_EQ(panel_->marked_item(), nullptr);
    EXPECT_TRUE(fighters->icon(0).isNull());
    EXPECT_TRUE(gv.index_item_for_edit.isEmpty());

    panel_->new_func_toggle_edit_mark();
    // Toggled on again just above, so that cancelling has a mark to remove. Unlike the toggle,
    // this call is meant for clearing and leaves both the item and the globals empty.
    panel_->new_func_cancel_edit_mark();
    EXPECT_EQ(panel_->marked_item(), nullptr);
    EXPECT_TRUE(gv.index_item_for_edit__info.isEmpty());
}

TEST_F(IndexPanel, CollapseAllClosesEveryTopLevelRow)
{
    tree()->expandAll();
    panel_->new_func_collapse_all();
    int with_children = 0;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = tree()->topLevelItem(i);
        if (row->childCount() == 0)
            continue;
        ++with_children;
        EXPECT_FALSE(row->isExpanded()) << row->text(0).toStdString();
    }
    // Shows that the loop checked real rows: if the tree had no rows with children, the
    // expectation inside would never run and the test would pass for nothing.
    EXPECT_EQ(with_children, 3);  // year, b.ini, src.source_ini
}

// The out-of-range entries of the focused folder row, in a window that
// leaves the rest of the program usable while the command waits for it.
TEST_F(IndexPanel, OutOfRangeWindowListsUnknownIds)
{
    // Changed after the panel was filled, so the window must read the table when the command runs.
    // Of the three ids, mslug is in the data set and the other two are not, hence a count of 2.
    global_variable().external_index["f/b.ini"]["Shooters"] = {"mslug", "nosuchgame", "gone2"};
    item("external_ini_file|f/b.ini")->setExpanded(true);
    tree()->setCurrentItem(item("external_ini_file|f/b.ini|Shooters"));
    QString shown;
    // Starts as true so that the test fails if the timer below never runs.
    bool modal = true;
    // Queued before the command because the command returns only after its window is closed. The
    // timer runs in the meantime, notes whether a modal window is active, copies the text and
    // closes the window.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() != nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == "text_window") {
                if (auto *text = top->findChild<QPlainTextEdit *>())
                    shown = text->toPlainText();
                top->close();
            }
    });
    panel_->new_func_show_out_of_range();
    EXPECT_FALSE(modal);
    QStringList lines = shown.split('\n', Qt::SkipEmptyParts);
    // Four header lines, namely file, section, count and a rule, followed by the two unknown ids.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"文件：f/b.ini", "分类：Shooters", "数量：2", "-------------"}));
    lines = lines.mid(4);
    // The ids are sorted before comparing, so the test does not depend on the order in which the
    // window lists them.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"gone2", "nosuchgame"}));
}

// ---- Finding a row: type-ahead, copy, the search box -----------------

TEST_F(IndexPanel, TypeAheadLooksBelowTheFocusedRowOnly)
{
    struct Case
    {
        const char *focused;
        bool year_open;
        bool b_open;
        const char *typed;
        const char *lands_on;   // the focused row again: no jump
    };
    // The search starts at the row after the focused one. From the open year row, "199" passes
    // 1980 and stops at 1990, the first match; from 1990, "19" goes on to 1991 rather than
    // staying.
    const Case cases[] = {
        {"internal|year", true, false, "199", "internal|year|1990"},
        // A closed row's children are skipped; the next open row's are not.
        {"internal|year", false, true, "fig", "external_ini_file|f/b.ini|Fighters"},
        {"internal|year", false, false, "fig", "internal|year"},
        {"internal|year", true, true, "b.", "external_ini_file|f/b.ini"},
        // A second-level row looks at its following siblings only.
        {"internal|year|1990", true, false, "19", "internal|year|1991"},
        {"internal|year|1996", true, true, "19", "internal|year|1996"},
        {"internal|year|1991", true, true, "a", "internal|year|1991"},
        // Case and surrounding blanks do not matter; no wrap at the end.
        {"external_ini_file|f/a.ini", false, true, " SHOO ", "external_ini_file|f/b.ini|Shooters"},
        {"external_source_ini|f/src.source_ini", false, false, "s", "external_source_ini|f/src.source_ini"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.focused) + " / " + c.typed);
        // Both rows are set for each case, so no case depends on what an earlier one left open.
        item("internal|year")->setExpanded(c.year_open);
        item("external_ini_file|f/b.ini")->setExpanded(c.b_open);
        tree()->setCurrentItem(item(c.focused));
        chosen_.clear();
        tree()->new_func_type_ahead_jump(QString::fromUtf8(c.typed));
        EXPECT_EQ(Treeview_for_index::identifier(tree()->currentItem()), QString::fromUtf8(c.lands_on));
        // The current row and the selection are separate in Qt, so a jump has to move both.
        EXPECT_TRUE(tree()->currentItem()->isSelected());
        EXPECT_TRUE(chosen_.isEmpty());   // a jump does not choose
    }
}

// Keys typed without a pause make one prefix; a pause of the jump's
// timeout ends it.
TEST_F(IndexPanel, TypedKeysJumpOnceAfterThePause)
{
    item("internal|year")->setExpanded(true);
    tree()->setCurrentItem(item("internal|year|1980"));
    // The four keys are gathered in the typed text. Handled one by one, the first "1" would
    // already have moved to 1990, so arriving at 1996 shows that they were used as one prefix.
    QTest::keyClicks(tree(), "1996");
    EXPECT_EQ(tree()->currentItem(), item("internal|year|1980"));   // nothing until the pause
    // The typed text is emptied when the pause ends, which tells the test that the jump has been
    // tried. The 5000 milliseconds are only an upper limit for the wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return tree()->new_var_typed().isEmpty(); }, 5000));
    EXPECT_EQ(tree()->currentItem(), item("internal|year|1996"));

    tree()->setCurrentItem(item("internal|year|1980"));
    for (const char *key : {"1", "9", "9", "6"}) {
        QTest::keyClicks(tree(), key);
        ASSERT_TRUE(QTest::qWaitFor([this] { return tree()->new_var_typed().isEmpty(); }, 5000));
    }
    // "1" went to 1990; no sibling after it begins with "9" or "6".
    EXPECT_EQ(tree()->currentItem(), item("internal|year|1990"));
}

TEST_F(IndexPanel, CtrlCCopiesTheFocusedRowsText)
{
    QGuiApplication::clipboard()->setText("before");
    // Without a current row there is nothing to copy, and the clipboard must keep its old content.
    tree()->setCurrentItem(nullptr);
    QTest::keyClick(tree(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    tree()->setCurrentItem(item("external_ini_file|f/b.ini|Shooters"));
    QTest::keyClick(tree(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Shooters");
}

TEST_F(IndexPanel, SearchBoxOpensFromTheLabelCtrlFAndTheMenu)
{
    // The label and the search box take turns: open means that the box is visible and the label is
    // not. isVisibleTo asks about the state within the panel, whether or not the panel's window is
    // itself on screen.
    const auto box_open = [this] {
        return panel_->new_ui_entry()->isVisibleTo(panel_.get()) && !panel_->new_ui_label()->isVisibleTo(panel_.get());
    };
    EXPECT_FALSE(box_open());
    QTest::mouseClick(panel_->new_ui_label(), Qt::LeftButton);
    EXPECT_TRUE(box_open());
    panel_->new_func_hide_search_result();
    EXPECT_FALSE(box_open());
    QTest::keyClick(tree(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(box_open());
    panel_->new_func_hide_search_result();
    EXPECT_TRUE(panel_->search_action()->isEnabled());
    panel_->search_action()->trigger();
    EXPECT_TRUE(box_open());
}

// Result rows: a row matching by itself stays closed with its matching
// children; a row there only for its children is open.
TEST_F(IndexPanel, SearchShowsMatchingRowsUnderTheirParents)
{
    // Writes each result row as its text, a "+" if it is open, and then its children, so that one
    // string comparison covers the rows, their order and their state.
    const auto shape = [this] {
        QStringList rows;
        Treeview_for_index *results = panel_->new_ui_tree_search();
        for (int i = 0; i < results->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = results->topLevelItem(i);
            QString text = row->text(0) + (row->isExpanded() ? "+" : "");
            for (int c = 0; c < row->childCount(); ++c)
                text += " " + row->child(c)->text(0);
            rows << text;
        }
        return rows;
    };
    panel_->new_func_open_search_box();
    QLineEdit *box = panel_->new_ui_entry();
    const auto search = [box](const char *text) {
        box->setText(QString::fromUtf8(text));
        QTest::keyClick(box, Qt::Key_Return);
    };
    // Blanks around the text are ignored. The year row does not contain "199" itself, so it
    // appears open with just its three matching children, and 1980 is left out.
    search(" 199 ");
    EXPECT_TRUE(panel_->new_var_search_result_shown());
    EXPECT_EQ(shape(), QStringList{"年代+ 1990 1991 1996"});
    // Matching ignores case, finds text anywhere in a row and looks at the shown text, not the
    // identifier: "internal|year" contains an "a", yet the year row is not listed.
    search("A");
    EXPECT_EQ(shape(), (QStringList{"a.ini", "b.ini+ a|b", "src.source_ini+ capcom"}));
    search("b.ini");
    EXPECT_EQ(shape(), QStringList{"b.ini"});
    // A search without matches still shows the result view, only empty.
    search("zzz");
    EXPECT_TRUE(panel_->new_var_search_result_shown());
    EXPECT_TRUE(shape().isEmpty());
    // Escape empties the box; twice in a row hides the results.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(panel_->new_var_search_result_shown());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(panel_->new_var_search_result_shown());
    EXPECT_TRUE(panel_->new_ui_label()->isVisibleTo(panel_.get()));
}

TEST_F(IndexPanel, ChoosingAResultThenHidingFocusesItInTheTree)
{
    panel_->new_func_search("fight");
    Treeview_for_index *results = panel_->new_ui_tree_search();
    QTreeWidgetItem *fighters = results->topLevelItem(0)->child(0);
    ASSERT_NE(fighters, nullptr);
    results->scrollToItem(fighters);
    // A result row sends the same payload as its counterpart in the main tree, so receivers need
    // not know which tree was used.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(fighters).center());
    ASSERT_EQ(chosen_.size(), 1);
    EXPECT_EQ(chosen_.first(), (QStringList{"external_ini_file", "f/b.ini", "Fighters"}));
    QTest::keyClick(results, Qt::Key_Return);
    EXPECT_EQ(chosen_.size(), 2);

    chosen_.clear();
    QTest::keyClick(results, Qt::Key_Escape);
    QTest::keyClick(results, Qt::Key_Escape);
    EXPECT_FALSE(panel_->new_var_search_result_shown());
    // Hiding the results carries the choice over to the main tree, opening the way to the matching
    // row there. It only moves the focus, so no further choice event is sent.
    EXPECT_EQ(tree()->currentItem(), item("external_ini_file|f/b.ini|Fighters"));
    EXPECT_TRUE(tree()->currentItem()->isSelected());
    EXPECT_TRUE(chosen_.isEmpty());
}

TEST_F(IndexPanel, ResultMenuClosesRowsAndHidesTheResults)
{
    panel_->new_func_search("a");
    QMenu *menu = panel_->new_ui_search_menu();
    // The entries are triggered by position below, so their number is checked before indexing: the
    // first closes the rows, the second hides the results.
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[0]->trigger();
    Treeview_for_index *results = panel_->new_ui_tree_search();
    for (int i = 0; i < results->topLevelItemCount(); ++i)
        EXPECT_FALSE(results->topLevelItem(i)->isExpanded());
    menu->actions()[1]->trigger();
    EXPECT_FALSE(panel_->new_var_search_result_shown());
}

// A category with many second-level rows makes them when it is first
// opened or one of them is looked for; counts, the search, the keys and a
// saved choice find them before that.
TEST(IndexPanelLargeCategory, RowsAreThereWhenFirstNeeded)
{
    ASSERT_TRUE(shell_test::ensure_widget_application());
    shell_test::reset_shared_state();
    QStringList years;
    // The upper bound is included, which gives one row more than children_made_when_opened. The
    // years 1850 and 1900 used below exist only if that constant is at least 100, since 1800 + 100
    // = 1900.
    for (int i = 0; i <= GameIndex::children_made_when_opened; ++i)
        years << QString::number(1800 + i);
    InternalIndex index;
    index["all_set"].gamelist = {"pacman"};
    // The children are optional, and the map must be created before it is dereferenced in the loop
    // below.
    index["year"].children.emplace();
    for (const QString &year : std::as_const(years))
        (*index["year"].children)[year] = {"pacman"};
    const auto make_panel = [&index] {
        auto panel = std::make_unique<GameIndex>();
        panel->resize(250, 400);
        panel->new_func_index_set_content_internal(index, index_translation(ListKind::Mame),
                                                  index_order(ListKind::Mame));
        panel->show();
        QCoreApplication::processEvents();
        return panel;
    };
    const auto texts_below = [](const QTreeWidgetItem *row) {
        QStringList texts;
        for (int i = 0; i < row->childCount(); ++i)
            texts << row->child(i)->text(0);
        return texts;
    };
    {
        auto panel = make_panel();
        // The four top-level rows are all_set, year and the two availability lists, which appear
        // even though the index lacks them. The second number already counts years whose rows have
        // not been made.
        EXPECT_EQ(panel->row_counts(), qMakePair(4, static_cast<int>(years.size())));
        panel->new_func_search("1850");
        Treeview_for_index *results = panel->new_ui_tree_search();
        ASSERT_EQ(results->topLevelItemCount(), 1);
        EXPECT_EQ(texts_below(results->topLevelItem(0)), QStringList{"1850"});
        EXPECT_EQ(panel->row_counts(), qMakePair(4, static_cast<int>(years.size())));
    }
    // Each key gets a fresh panel, because once the rows are made they would be there for the
    // second key too. The key has to make the rows before opening, as a row without children does
    // not open.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Space}) {
        auto panel = make_panel();
        QTreeWidgetItem *year = panel->item_of("internal|year");
        ASSERT_NE(year, nullptr);
        panel->tree()->setCurrentItem(year);
        QTest::keyClick(panel->tree(), key);
        EXPECT_TRUE(year->isExpanded());
        EXPECT_EQ(texts_below(year), years);
        EXPECT_EQ(panel->tree()->currentItem(), year);
    }
    {
        auto panel = make_panel();
        // The wanted row does not exist yet, so the selection must first make the rows of its
        // category, then open the parent and focus the row.
        panel->new_func_index_initial_select("internal|year|1900");
        QTreeWidgetItem *chosen = panel->tree()->currentItem();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(Treeview_for_index::identifier(chosen), "internal|year|1900");
        EXPECT_TRUE(chosen->parent()->isExpanded());
        EXPECT_EQ(texts_below(chosen->parent()), years);
        // No receiver is bound in this test, so the payload is read directly from the panel.
        EXPECT_EQ(panel->new_var_data_for_virtual_event, (QStringList{"internal", "year", "1900"}));
        // The count stays the same once the rows are real: they replace the pending ones and are
        // not added to them.
        EXPECT_EQ(panel->row_counts(), qMakePair(4, static_cast<int>(years.size())));
    }
    shell_test::reset_shared_state();
}

TEST(IndexPanelSoftwareList, InternalRowsReadInTheSoftwareListOrder)
{
    ASSERT_TRUE(shell_test::ensure_widget_application());
    shell_test::reset_shared_state(ListKind::SoftwareList);
    InternalIndex index;
    for (const char *key : {"all_set", "parent_set", "clone_set", "xml", "year", "publisher", "supported"})
        index[key].gamelist = {"nes smb"};
    GameIndex panel;
    panel.new_func_index_set_content_internal(index, index_translation(ListKind::SoftwareList),
                                              index_order(ListKind::SoftwareList));
    QStringList texts;
    for (int i = 0; i < panel.tree()->topLevelItemCount(); ++i)
        texts << panel.tree()->topLevelItem(i)->text(0);
    // Nine rows from seven keys: the owned and not-owned lists are added after the first row
    // although the index has no entry for them. Texts and order come from the tables of this list
    // kind, and the panel is not shown because no positions are needed.
    EXPECT_EQ(texts, QStringList({"所有列表", "拥有列表", "未拥有列表", "主版本", "副版本", "xml", "年代", "出版商", "支持"}));
    // Puts the shared state back to the default list kind, which the other tests here start from.
    shell_test::reset_shared_state();
}

} // namespace
