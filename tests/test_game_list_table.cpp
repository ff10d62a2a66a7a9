/*
 * Drives the game list table as a user and the rest of the program would, with keys, clicks, wheel
 * events, header drags and messages on the event bus, and checks what comes out. A typical test
 * fills the data, builds the table and then chooses a category, because the rows appear only with
 * that last step. Results are read from three places: the table's own state, the global variables,
 * and the `posted` record of what the table sent out. Pixel expectations rest on 20 px rows and a
 * 100 px canvas unless a test sets another height. Ids count up from id00, and the years repeat
 * every five ids from 1980, so id05 has the same year as id00.
 */
#include "tests/game_list_table_fixture.h"

#include "launch/rom_audit_state.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWheelEvent>

using namespace vexa;
using namespace vexa::test;

namespace {

// Category path that lists every id of the data set, so the row count equals the number given to
// make_data.
const QStringList all_set = {"internal", "all_set"};

// Sends one wheel event straight to the viewport. The delta is Qt's angle delta: 120 is one notch
// and a positive value scrolls up. The pixel delta stays empty, so only the angle can move the
// view.
void wheel(QWidget *viewport, int delta)
{
    const QPointF at(50, 50);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns and does not take ownership, so the event may live on
    // the stack and the caller can check the view at once.
    QApplication::sendEvent(viewport, &event);
}

} // namespace

// Canvas 100 px high, rows 20 px: five rows fit; a 10 px scroll shows part
// of a sixth. The end is clamped to the list.
TEST_F(GameListTableTest, VisibleRowsFollowTheViewInWholeRows)
{
    // The pair is half open: first visible row, then one past the last. With the top at 10 px the
    // canvas covers 10..110, which touches rows 0 to 5 and gives (0, 6). At the end the top is 600
    // - 100 = 500, which gives (25, 30).
    make_data(30);
    make_table();
    choose(all_set);
    EXPECT_EQ(table->new_func_table_get_visible_rows(), std::make_pair(0, 5));
    table->set_view_top(10);
    EXPECT_EQ(table->new_func_table_get_visible_rows(), std::make_pair(0, 6));
    table->set_view_top(20);
    EXPECT_EQ(table->new_func_table_get_visible_rows(), std::make_pair(1, 6));
    table->set_view_to_end();
    EXPECT_EQ(table->view_top(), 30 * row_height - 100);
    EXPECT_EQ(table->new_func_table_get_visible_rows(), std::make_pair(25, 30));

    // Columns: "#0" 30, "#id" 30..130, description 130..280, year 280..340.
    table->resize(200, table->height());
    // The columns take 340 px together, so a table only 200 px wide leaves enough room to scroll
    // for both left offsets used below.
    table->new_func_refresh_all();
    // One pixel of the icon column, 29..30, is still in view, and that is enough for it to count
    // as visible.
    table->set_view_left(29);
    auto columns = table->new_func_table_get_visible_columns();
    EXPECT_TRUE(columns.icon_column);
    table->set_view_left(130);   // "#id" ends exactly at the left edge
    columns = table->new_func_table_get_visible_columns();
    EXPECT_FALSE(columns.icon_column);
    // Must hold before first() is called, which needs a list with at least one entry.
    ASSERT_FALSE(columns.columns.isEmpty());
    EXPECT_EQ(columns.columns.first(), QStringLiteral("description"));
}

TEST_F(GameListTableTest, EmptyListPostsZeroAndDrawsNoRows)
{
    // A category path that matches nothing still loads: it announces a count of 0 and leaves an
    // empty list, so listeners do not keep the number of an earlier category.
    make_data(5);
    make_table();
    choose({"internal", "no_such_category"});
    EXPECT_EQ(posted.list_numbers, (QList<int>{0}));
    EXPECT_EQ(table->new_func_table_get_visible_rows(), std::make_pair(0, 0));
    // The rows canvas is bare ground; the header still shows its titles.
    const QImage rows = table->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A null image has no pixels, so the loop below would count nothing and the test would pass
    // without having looked at a single row.
    ASSERT_FALSE(rows.isNull());
    // Mismatching pixels are summed and checked once, so a failure gives one line with the count
    // and not one line for each pixel.
    int other = 0;
    for (int y = 0; y < rows.height(); ++y)
        for (int x = 0; x < rows.width(); ++x)
            other += rows.pixelColor(x, y) != table->new_var_background;
    EXPECT_EQ(other, 0);
    const QImage header = table->new_ui_header()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < header.height(); ++y)
        for (int x = 0; x < header.width(); ++x)
            ink += header.pixelColor(x, y) != table->new_var_background;
    EXPECT_GT(ink, 0);
}

// Receiving the same category twice reloads once; during a search the same
// category ends the search.
TEST_F(GameListTableTest, SameCategoryReloadsOnlyAfterASearch)
{
    make_data(10);
    make_table();
    choose(all_set);
    choose(all_set);
    // A count is posted with each load, so the number of posted counts shows that the second
    // choose did not load again.
    EXPECT_EQ(posted.list_numbers.size(), 1);
    table->new_func_search(QStringLiteral("id0"), false);
    EXPECT_EQ(table->new_var_row_numbers(), 10);   // id00..id09 all match
    table->new_func_search(QStringLiteral("id05"), false);
    EXPECT_EQ(table->new_var_row_numbers(), 1);
    // The category is the same as before, but the search has narrowed the list to one row, so this
    // call may not be dropped as a repeat: it has to bring back all ten rows.
    choose(all_set);
    EXPECT_FALSE(table->new_var_data_holder()->get_the_flag_search());
    EXPECT_EQ(table->new_var_row_numbers(), 10);
}

// A verdict category of the ROM audit lists the ids of that verdict, as far
// as the data set has them.
TEST_F(GameListTableTest, AuditVerdictCategoryListsItsIds)
{
    make_data(10);
    make_table();
    // Ids and verdicts are parallel lists matched by index: id01, id05 and "gone" are Bad, id03 is
    // Good. "gone" is not among id00..id09, so the Bad category shows two rows and not three.
    KeptAudit kept;
    kept.ids = {"id01", "id03", "id05", "gone"};
    kept.result.verdicts = {AuditVerdict::Bad, AuditVerdict::Good, AuditVerdict::Bad, AuditVerdict::Bad};
    // The verdicts have to be in place before the category is chosen, since the rows are worked
    // out from them at that point.
    rom_audit_state().install(std::move(kept), nullptr);
    choose({"internal", "audit_bad"});
    QStringList shown;
    for (int row = 0; row < table->new_var_row_numbers(); ++row)
        shown << row_id(row);
    // Sorted so that the check covers which ids are shown and not the order the table gives them.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"id01", "id05"}));
    choose({"internal", "audit_good"});
    EXPECT_EQ(table->new_var_row_numbers(), 1);
    EXPECT_EQ(row_id(0), QStringLiteral("id03"));
    // The audit state is shared by all tests in the process, so it is emptied again here. The
    // checks above are EXPECT, which carry on after a failure and still reach this line.
    rom_audit_state().clear();
}

TEST_F(GameListTableTest, UpAndDownStopAtTheEndsAndPostOnlyOnChange)
{
    make_data(8);
    make_table();
    choose(all_set);
    key(Qt::Key_Up);   // no current row: row 0
    EXPECT_EQ(table->new_var_remember_select_row_number, 0);
    key(Qt::Key_Up);   // row 0 stays
    EXPECT_EQ(table->new_var_remember_select_row_number, 0);
    EXPECT_EQ(posted.current_games, (QStringList{"id00"}));
    // Seven of the ten presses move from row 0 to row 7; the other three find no row below and
    // post nothing. With id00 from the first Up that makes eight posted ids.
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(table->new_var_remember_select_row_number, 7);
    EXPECT_EQ(posted.current_games.size(), 8);   // one per new id, none at the end
    EXPECT_EQ(posted.current_games.last(), QStringLiteral("id07"));
    EXPECT_EQ(table->view_top(), 8 * row_height - 100);   // the last row centred means the end

    // A new category resets the row: Down starts again at row 0, but the
    // current id stays selected.
    choose({"internal", "all_set", "x"});
    // -1 stands for no current row. The row number belongs to one list and is dropped with it,
    // while the selection is kept by id and so outlives the change.
    EXPECT_EQ(table->new_var_remember_select_row_number, -1);
    EXPECT_TRUE(table->new_var_remember_selected_items()->contains("id07"));
}

TEST_F(GameListTableTest, DownWithNoCurrentRowSelectsRowZero)
{
    make_data(8);
    make_table();
    choose(all_set);
    key(Qt::Key_Down);
    EXPECT_EQ(table->new_var_remember_select_row_number, 0);
    EXPECT_EQ(global_variable().current_item, QStringLiteral("id00"));
}

// The wanted top is the middle of the row minus half the canvas, clamped to the list. Row 20 has
// its middle at 410, so the top is 410 - 50 = 360. Row 49 would ask for 990 - 50 = 940 but is held
// at 1000 - 100 = 900.
TEST_F(GameListTableTest, CentringPutsTheRowInTheMiddleExceptNearTheEnds)
{
    make_data(50);
    make_table();
    choose(all_set);
    table->new_func_table_jump_to_row(0);
    EXPECT_EQ(table->view_top(), 0);
    table->new_func_table_jump_to_row(20);
    EXPECT_EQ(table->view_top(), (41 * row_height - 100) / 2);
    table->new_func_table_jump_to_row(49);
    EXPECT_EQ(table->view_top(), 50 * row_height - 100);
    const int before = table->view_top();
    table->new_func_table_jump_to_row(50);   // out of range
    table->new_func_table_jump_to_row(-1);
    EXPECT_EQ(table->view_top(), before);
}

// Four rows are 80 px in a 100 px canvas. Centring row 3 by the formula would give 140 / 2 - 50 =
// 20, but a list that fits has no room to scroll, so the top stays 0.
TEST_F(GameListTableTest, CentringDoesNothingWhenAllRowsFit)
{
    make_data(4);
    make_table();
    choose(all_set);
    table->new_func_table_jump_to_row(3);
    EXPECT_EQ(table->view_top(), 0);
}

TEST_F(GameListTableTest, WheelNotchScrollsThreeRowsAndSmallDeltasAddUp)
{
    make_data(20);
    make_table();
    choose(all_set);
    // The expectations that follow also need this blocked notch to leave no upward remainder
    // behind, which would otherwise eat into the small downward deltas.
    wheel(table->viewport(), 120);   // up at the top: nothing
    EXPECT_EQ(table->view_top(), 0);
    // A touchpad reports a notch as many small deltas: a row only once
    // they add up to one (40), three rows for the whole notch.
    wheel(table->viewport(), -15);
    EXPECT_EQ(table->view_top(), 0);
    for (int i = 1; i < 8; ++i)
        wheel(table->viewport(), -15);
    // Eight deltas of 15 make 120, one full notch, and give the same 60 px as a single event of
    // 120. Rounding each delta on its own would lose all of it.
    EXPECT_EQ(table->view_top(), 3 * row_height);
    wheel(table->viewport(), -120);
    EXPECT_EQ(table->view_top(), 6 * row_height);
    wheel(table->viewport(), -240);   // two notches at once would pass the end (15 rows top max)
    wheel(table->viewport(), -120);
    // From 120 px the last two events ask for nine more rows, 180 px, which reaches 300: the
    // largest top for 400 px of rows in a 100 px canvas.
    EXPECT_EQ(table->view_top(), 20 * row_height - 100);
    wheel(table->viewport(), 120);
    EXPECT_EQ(table->view_top(), 20 * row_height - 100 - 3 * row_height);
}

// A page is the canvas height less one row, so the row at the edge stays in view as a point of
// reference: 110 - 20 = 90.
TEST_F(GameListTableTest, PageKeysKeepOneRowOfTheLastView)
{
    make_data(40);
    make_table();
    choose(all_set);
    set_canvas_height(110);   // 5.5 rows: a page is 4.5 rows
    key(Qt::Key_PageDown);
    EXPECT_EQ(table->view_top(), 90);
    key(Qt::Key_PageUp);
    EXPECT_EQ(table->view_top(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(table->view_top(), 40 * row_height - 110);
    key(Qt::Key_Home);
    EXPECT_EQ(table->view_top(), 0);
    // Keeping one row here would leave a step of only 10 px, less than a row, so the overlap is
    // given up and the page is the full 30 px.
    set_canvas_height(30);   // 1.5 rows: a page is the whole view
    key(Qt::Key_PageDown);
    EXPECT_EQ(table->view_top(), 30);
}

// Dragging "description"'s right edge far left: the line stops where the
// column was still wider than 10 px, and the release applies that width.
TEST_F(GameListTableTest, HeaderDragStopsAboveTheTenPixelLimit)
{
    make_data(5);
    make_table();
    choose(all_set);
    const int line = header_x_of_line("description");   // 280
    header_mouse(QEvent::MouseButtonPress, line, Qt::LeftButton);
    // The press on the line must have started a drag. Without one the moves below would test
    // nothing, so the test stops here.
    ASSERT_TRUE(table->new_var_the_dragged_line_info.has_value());
    header_mouse(QEvent::MouseMove, line - 139, Qt::LeftButton);   // width 11: allowed
    header_mouse(QEvent::MouseMove, line - 140, Qt::LeftButton);   // width 10: refused
    // The left edge of "description" is at 130, so a line at 280 - 139 = 141 means 11 px. Refused
    // moves leave the line at that last accepted place, however far the pointer goes on.
    header_mouse(QEvent::MouseMove, line - 400, Qt::LeftButton);
    EXPECT_EQ(table->column_width("description"), 150);   // rows untouched during the drag
    header_mouse(QEvent::MouseButtonRelease, line - 400, Qt::NoButton);
    EXPECT_EQ(table->column_width("description"), 11);
    EXPECT_FALSE(table->new_var_the_dragged_line_info.has_value());

    // Wider has no upper limit.
    const int edge = header_x_of_line("year");
    // The edge was measured after the first drag was applied: "description" lost 139 px, so the
    // right edge of "year" went from 340 to 201.
    header_mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    header_mouse(QEvent::MouseMove, edge + 300, Qt::LeftButton);
    header_mouse(QEvent::MouseButtonRelease, edge + 300, Qt::NoButton);
    EXPECT_EQ(table->column_width("year"), 360);
    EXPECT_EQ(table->new_func_get_all_columns_width(), 30 + 100 + 11 + 360);
}

TEST_F(GameListTableTest, HeaderPointerShowsResizeShapeOverLines)
{
    make_data(5);
    make_table();
    header_mouse(QEvent::MouseMove, header_x_of_line("#id"), Qt::NoButton);
    EXPECT_EQ(table->new_ui_header()->cursor().shape(), Qt::SizeHorCursor);
    // 40 px left of the line at 130 is x = 90, well inside "#id" (30..130). The resize shape has
    // to go away again there, and the hover column names the one under the pointer.
    header_mouse(QEvent::MouseMove, header_x_of_line("#id") - 40, Qt::NoButton);
    EXPECT_EQ(table->new_ui_header()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(table->new_var_header_hover_column, QStringLiteral("#id"));
}

TEST_F(GameListTableTest, HeaderClickSortsAndASecondClickReverses)
{
    make_data(10);
    make_table();
    choose(all_set);
    const auto click_header = [&](const QString &column) {
        // 20 px left of the right edge is clear of the resize line, so press and release at the
        // same spot count as a click and not as a drag. For "#0" this is x = 10, still inside its
        // 30 px.
        const int x = header_x_of_line(column) - 20;
        header_mouse(QEvent::MouseButtonPress, x, Qt::LeftButton);
        header_mouse(QEvent::MouseButtonRelease, x, Qt::NoButton);
    };
    click_header("year");
    EXPECT_EQ(table->sort_key(), QStringLiteral("year"));
    EXPECT_FALSE(table->sort_reverse());
    EXPECT_EQ(row_id(0), QStringLiteral("id00"));   // 1980, stable
    EXPECT_EQ(row_id(1), QStringLiteral("id05"));
    click_header("year");
    EXPECT_TRUE(table->sort_reverse());
    // id04 and id09 are both 1984. Descending order keeps equal years in their former order, so
    // id04 comes first; simply turning the ascending list round would put id09 there.
    EXPECT_EQ(row_id(0), QStringLiteral("id04"));   // 1984 first
    // Another column starts in ascending order again; the reversed state of "year" is not carried
    // over.
    click_header("description");
    EXPECT_EQ(table->sort_key(), QStringLiteral("description"));
    EXPECT_FALSE(table->sort_reverse());
    click_header("#0");   // the icon column sorts by id
    EXPECT_EQ(table->sort_key(), QStringLiteral("#0"));
    EXPECT_EQ(row_id(0), QStringLiteral("id00"));
    click_header("#0");
    EXPECT_EQ(row_id(0), QStringLiteral("id09"));
}

TEST_F(GameListTableTest, MultiSelectShiftRangeKeepsTheAnchor)
{
    make_data(10);
    make_table();
    choose(all_set);
    table->new_func_multi_select_mode_bind(true);
    click_row(2);
    click_row(4, Qt::ShiftModifier);
    EXPECT_EQ(*table->new_var_remember_selected_items(), (QSet<QString>{"id02", "id03", "id04"}));
    // A Shift click replaces the former range and does not move the anchor, so id03 and id04 drop
    // out and the range now runs from row 2 up to row 0. The current row remains id02.
    click_row(0, Qt::ShiftModifier);   // the other direction from the same anchor
    EXPECT_EQ(*table->new_var_remember_selected_items(), (QSet<QString>{"id00", "id01", "id02"}));
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("id02"));
    // Ctrl-click toggles one row and leaves the rest: id03 comes in here and id00 goes out below,
    // which leaves id01, id02 and id03. Neither click changes the current game, so id02 is still
    // the only id posted.
    click_row(3, Qt::ControlModifier);
    EXPECT_TRUE(table->new_var_remember_selected_items()->contains("id03"));
    click_row(0, Qt::ControlModifier);
    EXPECT_FALSE(table->new_var_remember_selected_items()->contains("id00"));
    EXPECT_EQ(posted.current_games, (QStringList{"id02"}));
    // A right click on a selected row keeps the selection for the menu.
    click_row(3, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(table->new_var_remember_selected_items()->size(), 3);
    // Return starts the current id alone, even with three rows selected.
    key(Qt::Key_Return);
    ASSERT_EQ(posted.start_requests.size(), 1);
    EXPECT_EQ(posted.start_requests[0].id, QStringLiteral("id02"));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(table->new_var_remember_selected_items()->size(), 10);

    // Mode off: Ctrl-click and Shift-click select one row like a click.
    table->new_func_multi_select_mode_bind(false);
    click_row(4, Qt::ControlModifier);
    EXPECT_EQ(*table->new_var_remember_selected_items(), (QSet<QString>{"id04"}));
    click_row(1, Qt::ShiftModifier);
    EXPECT_EQ(*table->new_var_remember_selected_items(), (QSet<QString>{"id01"}));
    // Row 3 is not selected at this point, so the right click makes it the current row, unlike the
    // earlier right click on a selected row.
    click_row(3, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("id03"));
}

TEST_F(GameListTableTest, StartGamePayloadsFollowTheKeys)
{
    make_data(5);
    make_table();
    choose(all_set);
    key(Qt::Key_Return);   // no current row: nothing
    EXPECT_TRUE(posted.start_requests.isEmpty());
    click_row(1);
    // One key press and the request expected from it.
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int emu;
        bool hide;
        bool alt;
    };
    // Return carries no emulator number and sends -1, while a digit sends itself, 0 included. Ctrl
    // turns hide off and Alt turns alt on, each without touching the other, as the last case
    // shows.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, -1, true, false},
        {Qt::Key_Return, Qt::ControlModifier, -1, false, false},
        {Qt::Key_3, Qt::NoModifier, 3, true, false},
        {Qt::Key_0, Qt::ControlModifier, 0, false, false},
        {Qt::Key_9, Qt::AltModifier, 9, true, true},
        {Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, 5, false, true},
    };
    for (const Case &c : cases) {
        // Emptied for each case so that entry 0 is the request of this key press.
        posted.start_requests.clear();
        key(c.key, c.modifiers);
        ASSERT_EQ(posted.start_requests.size(), 1) << c.key;
        const StartGameRequest &r = posted.start_requests[0];
        EXPECT_EQ(r.type, QStringLiteral("mame"));
        EXPECT_EQ(r.id, QStringLiteral("id01"));
        EXPECT_EQ(r.emu_number, c.emu) << c.key;
        EXPECT_EQ(r.hide, c.hide) << c.key;
        EXPECT_EQ(r.alt, c.alt) << c.key;
        EXPECT_TRUE(r.other_option.isEmpty());
    }
    // Double click, plain and with Ctrl.
    posted.start_requests.clear();
    // y = 3 * 20 + 5 = 65 lies in row 3. Row 1 was current before, so the id in the request shows
    // that a double click starts the row under the pointer.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 3 * row_height + 5));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(100, 2 * row_height + 5));
    ASSERT_EQ(posted.start_requests.size(), 2);
    EXPECT_EQ(posted.start_requests[0].id, QStringLiteral("id03"));
    EXPECT_TRUE(posted.start_requests[0].hide);
    EXPECT_EQ(posted.start_requests[1].id, QStringLiteral("id02"));
    EXPECT_FALSE(posted.start_requests[1].hide);

    // A stale row (the list was re-sorted) starts nothing.
    table->new_func_header_sort("description");
    posted.start_requests.clear();
    // Return and the digit keys are both tried, since neither may start a game from a row number
    // that belonged to the former order.
    key(Qt::Key_Return);
    key(Qt::Key_1);
    EXPECT_TRUE(posted.start_requests.isEmpty());
}

TEST_F(GameListTableTest, SoftwareListTableSendsItsKind)
{
    // Data and table are given the same list kind, and the kind decides the type text in the
    // request: "softwarelist" here, "mame" in the test above.
    make_data(3, ListKind::SoftwareList);
    make_table(ListKind::SoftwareList);
    choose(all_set);
    click_row(0);
    key(Qt::Key_Return);
    ASSERT_EQ(posted.start_requests.size(), 1);
    EXPECT_EQ(posted.start_requests[0].type, QStringLiteral("softwarelist"));
}

// ids id00..id19: "id1" matches id10..id19, "id0" id00..id09.
TEST_F(GameListTableTest, QuickJumpSearchesFromTheCurrentRowWithoutWrapping)
{
    make_data(20);
    make_table();
    choose(all_set);
    const auto jump = [&](const QString &text, bool reverse) { table->new_func_quick_jump(text, reverse); };
    jump(" ID1 ", false);   // trimmed and lower-cased; current row unknown: from the first visible row
    EXPECT_EQ(table->new_var_remember_select_row_number, 10);
    jump("id1", false);   // current row in view: starts below it
    EXPECT_EQ(table->new_var_remember_select_row_number, 11);
    // The row is made current and also scrolled into view, because the search starts from the
    // current row only while that row is visible.
    table->new_func_remember_select_row("id19", 19);
    table->new_func_table_jump_to_row(19);
    jump("id1", false);   // nothing below, no wrap
    EXPECT_EQ(table->new_var_remember_select_row_number, 19);
    jump("id0", true);   // backward from the current row
    EXPECT_EQ(table->new_var_remember_select_row_number, 9);
    table->new_func_remember_select_row("id01", 1);
    table->new_func_table_jump_to_row(1);
    jump("id1", true);   // rows id10.. lie below: no wrap-around
    EXPECT_EQ(table->new_var_remember_select_row_number, 1);
    jump("id0", true);   // from row 1 it may land on row 0
    EXPECT_EQ(table->new_var_remember_select_row_number, 0);
    // With the top at 0 the visible range is (0, 5), and the jump lands on its end value: row 5,
    // id05.
    jump("id0", true);   // from row 0 the search starts again at the view's last row
    EXPECT_EQ(table->new_var_remember_select_row_number, 5);

    // Current row scrolled out of view: forward starts at the first visible row.
    table->set_view_top(10 * row_height);
    // Every id contains "id", so the landing row shows the starting point itself: rows 10 to 14
    // are visible and row 10 is included in the search.
    jump("id", false);
    EXPECT_EQ(table->new_var_remember_select_row_number, 10);
    jump("zz", false);
    EXPECT_EQ(table->new_var_remember_select_row_number, 10);
}

TEST_F(GameListTableTest, FindSelectsAndCentresTheId)
{
    make_data(30);
    make_table();
    choose(all_set);
    // The bus hands the listeners an object, and the value travels as a property on it, so the
    // property is set before each post. The table has acted by the time post returns.
    QObject toolbar;
    toolbar.setProperty(payload::find_item_by_id, QStringLiteral("id20"));
    event_bus().post(QString::fromLatin1(events::FindItemById), &toolbar);
    EXPECT_EQ(table->new_var_remember_select_row_number, 20);
    EXPECT_EQ(table->view_top(), (41 * row_height - 100) / 2);
    // An id that is not in the list leaves the current row as it was.
    toolbar.setProperty(payload::find_item_by_id, QStringLiteral("absent"));
    event_bus().post(QString::fromLatin1(events::FindItemById), &toolbar);
    EXPECT_EQ(table->new_var_remember_select_row_number, 20);
}

TEST_F(GameListTableTest, InvalidRegularExpressionChangesNothing)
{
    make_data(10);
    make_table();
    choose(all_set);
    QObject toolbar;
    // Matches id03 and id04, which leaves a search result of two rows for the invalid pattern to
    // disturb.
    toolbar.setProperty(payload::search, QStringLiteral("id0[3-4]"));
    event_bus().post(QString::fromLatin1(events::GameListSearchRegular), &toolbar);
    EXPECT_EQ(table->new_var_row_numbers(), 2);
    toolbar.setProperty(payload::search, QStringLiteral("id(("));
    event_bus().post(QString::fromLatin1(events::GameListSearchRegular), &toolbar);
    EXPECT_EQ(table->new_var_row_numbers(), 2);
    EXPECT_TRUE(table->new_var_data_holder()->get_the_flag_search());
    // Exactly one message has come in, so the valid search before it posted none. The assert also
    // guards the index on the next line.
    ASSERT_EQ(posted.short_infos.size(), 1);
    EXPECT_FALSE(posted.short_infos[0].isEmpty());
    event_bus().post(QString::fromLatin1(events::GameListSearchClear), &toolbar);
    EXPECT_EQ(table->new_var_row_numbers(), 10);
}

// Adds an external folder file whose category "fav" holds id01 to id04, and marks that category as
// the target of Insert and Delete. The table is built in SetUp, so the tests begin by choosing a
// category.
class GameListTableFolderEdit : public GameListTableTest
{
protected:
    const QString file = QStringLiteral("/folders/mine.ini");
    // Uses `file`, which therefore has to be declared first: members are initialised in the order
    // of their declaration.
    const QStringList marked = {"external_ini_file", file, "fav"};

    void SetUp() override
    {
        GameListTableTest::SetUp();
        make_data(10);
        GlobalVariable &gv = global_variable();
        gv.external_index[file][QStringLiteral("ROOT_FOLDER")] = {};
        gv.external_index[file][QStringLiteral("fav")] = {"id01", "id02", "id03", "id04"};
        gv.index_item_for_edit = marked;
        make_table();
    }
    // Reads the global index afresh on each call, so it shows the stored category and not the rows
    // the table has on screen.
    QStringList fav() const { return global_variable().external_index[file][QStringLiteral("fav")]; }
};

TEST_F(GameListTableFolderEdit, InsertAddsTheSelectionUnlessTheMarkedCategoryIsShown)
{
    choose(marked);
    click_row(0);
    key(Qt::Key_Insert);
    // With the marked category itself on screen Insert does nothing at all: no message, and the
    // file is not noted as edited.
    EXPECT_TRUE(posted.short_infos.isEmpty());
    EXPECT_TRUE(global_variable().external_index_files_be_edited.isEmpty());

    choose(all_set);
    table->new_func_multi_select_mode_bind(true);
    click_row(0);
    click_row(1, Qt::ControlModifier);   // id01 is in the category already
    key(Qt::Key_Insert);
    // The message counts the selected ids, not the ones that were new: two are selected, but only
    // id00 is appended, at the end, and id01 is not entered twice.
    EXPECT_EQ(posted.short_infos, (QStringList{"+2"}));
    EXPECT_EQ(fav(), (QStringList{"id01", "id02", "id03", "id04", "id00"}));
    EXPECT_TRUE(global_variable().external_index_files_be_edited.contains(file));
}

TEST_F(GameListTableFolderEdit, DeleteOnTheShownCategoryReloadsIt)
{
    choose(marked);
    ASSERT_EQ(table->new_var_row_numbers(), 4);
    click_row(1);   // id02
    key(Qt::Key_Delete);
    EXPECT_EQ(posted.short_infos, (QStringList{"-1"}));
    EXPECT_EQ(fav(), (QStringList{"id01", "id03", "id04"}));
    // Outside a search the table asks for the category again after the removal, and the shown list
    // comes from that reload.
    EXPECT_TRUE(posted.events.contains(QString::fromLatin1(events::RequestForIndexInfo)));
    EXPECT_EQ(table->new_var_list_to_show(), (QStringList{"id01", "id03", "id04"}));
}

TEST_F(GameListTableFolderEdit, DeleteDuringASearchShortensTheSearchAndRefetchesOnClear)
{
    choose(marked);
    table->new_func_search(QStringLiteral("id0"), false);
    ASSERT_EQ(table->new_var_row_numbers(), 4);
    click_row(0);   // id01
    key(Qt::Key_Delete);
    // A reload now would replace the search result, so the row is only taken out of the shown
    // list, and the flag notes that the category data the table holds is out of date.
    EXPECT_FALSE(posted.events.contains(QString::fromLatin1(events::RequestForIndexInfo)));
    EXPECT_EQ(table->new_var_list_to_show(), (QStringList{"id02", "id03", "id04"}));
    EXPECT_TRUE(table->new_var_flag_current_index_be_edited);
    // The next search first refetches the edited category.
    table->new_func_search(QStringLiteral("id0"), false);
    EXPECT_TRUE(posted.events.contains(QString::fromLatin1(events::RequestForIndexInfo)));
    // The refetch clears the flag. The list after the search, and again after clearing it, lacks
    // id01, so the deleted id does not come back from old data.
    EXPECT_FALSE(table->new_var_flag_current_index_be_edited);
    EXPECT_EQ(table->new_var_list_to_show(), (QStringList{"id02", "id03", "id04"}));
    table->new_func_search_clear();
    EXPECT_EQ(table->new_var_list_to_show(), (QStringList{"id02", "id03", "id04"}));
}

TEST_F(GameListTableFolderEdit, NoMarkOrNoSelectionDoesNothing)
{
    choose(all_set);
    // Here the mark is set but nothing is selected; below it is the other way round. Each
    // condition is thus shown to stop the edit by itself.
    key(Qt::Key_Delete);   // nothing selected
    global_variable().index_item_for_edit.clear();
    click_row(0);
    key(Qt::Key_Insert);
    key(Qt::Key_Delete);
    EXPECT_TRUE(posted.short_infos.isEmpty());
    EXPECT_EQ(fav().size(), 4);
}

TEST_F(GameListTableTest, CopyTakesTheShownCellsOfAVisibleCurrentRow)
{
    make_data(30);
    make_table();
    // "description" is left out, so its text must be missing from the copy too.
    table->new_func_set_columns_to_show({"#id", "year"});
    choose(all_set);
    click_row(2);
    // Each cell is followed by a tab, the last one included, in the order of the shown columns.
    EXPECT_EQ(table->new_func_copy_text_of_current_row(), QStringLiteral("id02\t1982\t"));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("id02\t1982\t"));
    table->set_view_to_end();
    // At the end of the list rows 25 to 29 are visible, so row 2 is out of view and the result is
    // nullopt, not an empty text.
    EXPECT_EQ(table->new_func_copy_text_of_current_row(), std::nullopt);
}

TEST_F(GameListTableTest, StatusImagesByListKind)
{
    // The using declaration makes the inherited method public in the probe, so the test can call
    // it directly without a table on screen.
    struct Probe : GameList_100
    {
        using GameList_100::new_func_status_image_of;
    };
    struct Probe_Mame : GameList_99
    {
        using GameList_99::new_func_status_image_of;
    };
    make_data(1);
    Probe_Mame mame;
    Probe sl;
    EXPECT_EQ(mame.new_func_status_image_of("good"), GameList_1::Green);
    EXPECT_EQ(mame.new_func_status_image_of("imperfect"), GameList_1::Yellow);
    EXPECT_EQ(mame.new_func_status_image_of("preliminary"), GameList_1::Red);
    // The same word can mean different things to the two kinds: "yes" is no status of this one and
    // falls back to Black, while the other kind shows it as Green.
    EXPECT_EQ(mame.new_func_status_image_of("yes"), GameList_1::Black);
    EXPECT_EQ(sl.new_func_status_image_of("yes"), GameList_1::Green);
    EXPECT_EQ(sl.new_func_status_image_of("partial"), GameList_1::Yellow);
    EXPECT_EQ(sl.new_func_status_image_of("no"), GameList_1::Red);
    EXPECT_EQ(sl.new_func_status_image_of(""), GameList_1::Black);
    // A width of 0 is not taken over; the icon width becomes 16.
    mame.new_func_set_icon_width(0);
    EXPECT_EQ(mame.new_var_icon_width, 16);
    EXPECT_EQ(mame.status_image(GameList_1::Green).width(), 16);
    mame.new_func_set_icon_width(24);
    // The image follows a later change of width, so one made at 16 px is not handed out again.
    EXPECT_EQ(mame.status_image(GameList_1::Green).width(), 24);
}

TEST_F(GameListTableTest, HideEmptiesTheListButKeepsTheSelection)
{
    make_data(5);
    make_table();
    choose(all_set);
    click_row(3);
    table->new_func_hide_gamelist();
    EXPECT_EQ(table->new_var_row_numbers(), 0);
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("id03"));
    // Forgetting the last category is what lets the next choose load; otherwise it would be
    // dropped as a repeat and the list would stay empty.
    EXPECT_FALSE(table->new_var_remember_last_index_data.has_value());
    choose(all_set);   // a hidden table forgot its category: the same one loads again
    EXPECT_EQ(table->new_var_row_numbers(), 5);
}
