// The two-level and collapsible tables on screen: what they paint, the
// signs, and the mouse and keys that open and close parents.

#include "tests/game_list_table_fixture.h"

#include "core/global_static_filepath.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>

using namespace vexa;
using namespace vexa::test;

namespace {

const QStringList all_set = {"internal", "all_set"};

const QColor text_colour(Qt::black);
const QColor ground(Qt::white);
const QColor selected_text(255, 255, 0);
const QColor selected_ground(0, 0, 255);

using Collapsible = GameList_level_2_collapse_4<GameList_99>;

// The tables run in a program folder holding the shipped images, so what
// they paint is the real status icons and signs.
class GroupedTables : public GameListTableTest
{
protected:
    void SetUp() override
    {
        GameListTableTest::SetUp();
        old_ = QDir::currentPath();
        const QString images = QStringLiteral(VEXA_FIXTURES_DIR "/../../vexa_source/images");
        QDir().mkpath(dir_.filePath("vexa_source/images"));
        for (const QString &name : QDir(images).entryList(QDir::Files))
            QFile::copy(images + QLatin1Char('/') + name, dir_.filePath("vexa_source/images/" + name));
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        make_family_data();
    }
    void TearDown() override
    {
        GameListTableTest::TearDown();
        QDir::setCurrent(old_);
    }

    // A table of the form with room for a sign and an indented icon, fixed
    // colours and a font drawn without smoothing, so text pixels are the
    // text colour exactly.
    void make(int level)
    {
        make_table(ListKind::Mame, level);
        table->new_func_set_column_width({{"#0", 60}});
        QFont font = table->new_var_font;
        font.setStyleStrategy(QFont::NoAntialias);
        table->new_func_set_colour_and_font(text_colour, ground, selected_text, selected_ground, font, std::nullopt);
        set_canvas_height(200);   // every row in view
        choose(all_set);
    }
    Collapsible &collapsible() const { return dynamic_cast<Collapsible &>(*table); }
    Data_Holder_level_2_collapse_2 &model() const { return collapsible().collapse_holder(); }

    QImage canvas() const { return table->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Where a row's icons and signs start: 2 pixels below its top.
    static int image_top(int row) { return row * row_height + row_height / 2 - 8; }
    // Every fully opaque pixel of `image` is on the canvas at `at`.
    static bool drawn_at(const QImage &canvas, QPoint at, const QPixmap &image)
    {
        const QImage pixels = image.toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const QRgb p = pixels.pixel(x, y);
                if (qAlpha(p) != 255)
                    continue;
                ++opaque;
                if (canvas.pixel(at.x() + x, at.y() + y) != (p | 0xff000000))
                    return false;
            }
        return opaque > 0;
    }
    // Pixels of one colour inside a rectangle of the canvas.
    static int count(const QImage &canvas, const QRect &area, const QColor &colour)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += canvas.pixelColor(x, y) == colour;
        return n;
    }
    // The "#id" cell of a row (60..160 across).
    static QRect id_cell(int row) { return QRect(60, row * row_height, 100, row_height); }
    void click_sign(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(table->viewport(), button, Qt::NoModifier, QPoint(5 + 8, row * row_height + row_height / 2));
    }

    QTemporaryDir dir_;
    QString old_;
};

} // namespace

// One table of cases over the three forms: where alpha (a parent, green)
// and its clone alpha2 (yellow) draw their status icons, and the colours of
// a selected row.
TEST_F(GroupedTables, PaintShowsSelectionStatusIconsAndCloneIndent)
{
    struct Case
    {
        int level;
        int alpha_icon_x;
        int alpha2_icon_x;
    };
    for (const Case c : {Case{1, 5, 5}, Case{2, 5, 21}, Case{3, 26, 42}}) {
        SCOPED_TRACE(c.level);
        make(c.level);
        if (c.level == 3) {
            model().insert_item_s_children(0, "alpha");
            table->new_func_table_reload_the_game_list(false);
        }
        ASSERT_EQ(table->new_var_list_to_show().mid(0, 4), QStringList({"alpha", "alpha2", "alpha3", "beta"}));
        click_row(3);
        const QImage pixels = canvas();
        const int right = table->canvas_width() - 2;

        EXPECT_TRUE(drawn_at(pixels, {c.alpha_icon_x, image_top(0)}, table->status_image(GameList_1::Green)));
        EXPECT_TRUE(drawn_at(pixels, {c.alpha2_icon_x, image_top(1)}, table->status_image(GameList_1::Yellow)));
        EXPECT_TRUE(drawn_at(pixels, {c.alpha2_icon_x, image_top(2)}, table->status_image(GameList_1::Red)));
        if (c.alpha2_icon_x != c.alpha_icon_x)   // nothing where an unindented icon would be
            EXPECT_EQ(count(pixels, QRect(c.alpha_icon_x, image_top(1), 16, 16), ground), 16 * 16);

        // The selected row: selection ground to the right edge, text in the
        // selection text colour only; the row below in the plain colours.
        EXPECT_EQ(pixels.pixelColor(right, 3 * row_height + 1), selected_ground);
        EXPECT_EQ(pixels.pixelColor(right, 4 * row_height + 1), ground);
        EXPECT_GT(count(pixels, id_cell(3), selected_text), 0);
        EXPECT_EQ(count(pixels, id_cell(3), text_colour), 0);
        EXPECT_GT(count(pixels, id_cell(4), text_colour), 0);
        EXPECT_EQ(count(pixels, id_cell(4), selected_ground), 0);
    }
}

// Open alpha shows a minus, closed gamma a plus; on a selected row the sign
// takes the selection text colour at once.
TEST_F(GroupedTables, SignsShowOpenAndClosedInTheRowsTextColour)
{
    make(3);
    model().insert_item_s_children(0, "alpha");
    table->new_func_table_reload_the_game_list(false);
    ASSERT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "alpha2", "alpha3", "beta", "delta", "gamma"}));
    QImage pixels = canvas();
    const auto sign = [&](Collapsible::Sign which, bool selected) { return collapsible().sign_image(which, selected); };
    EXPECT_TRUE(drawn_at(pixels, {5, image_top(0)}, sign(Collapsible::Minus, false)));
    EXPECT_FALSE(drawn_at(pixels, {5, image_top(0)}, sign(Collapsible::Plus, false)));
    EXPECT_TRUE(drawn_at(pixels, {5, image_top(5)}, sign(Collapsible::Plus, false)));
    EXPECT_EQ(count(pixels, QRect(5, image_top(3), 16, 16), text_colour), 0);   // beta has no clones

    click_row(5);
    pixels = canvas();
    EXPECT_TRUE(drawn_at(pixels, {5, image_top(5)}, sign(Collapsible::Plus, true)));
    EXPECT_EQ(count(pixels, QRect(5, image_top(5), 16, 16), text_colour), 0);

    table->new_func_set_colour_and_font(std::nullopt, std::nullopt, QColor(0, 255, 0), std::nullopt, std::nullopt,
                                        std::nullopt);
    EXPECT_TRUE(drawn_at(canvas(), {5, image_top(5)}, sign(Collapsible::Plus, true)));
    EXPECT_EQ(sign(Collapsible::Plus, true).toImage().pixelColor(8, 8), QColor(0, 255, 0));
}

// At its own size the sign is the shipped bitmap: set bits in the text
// colour, the rest transparent.
TEST_F(GroupedTables, SignsAreTheShippedBitmaps)
{
    make(3);
    table->new_func_set_icon_width(9);
    for (const auto &[file, which] : {std::pair{"plus.xbm", Collapsible::Plus}, std::pair{"minus.xbm", Collapsible::Minus}}) {
        SCOPED_TRACE(file);
        const QImage bitmap(QStringLiteral("vexa_source/images/") + QLatin1String(file));
        ASSERT_FALSE(bitmap.isNull());
        const QImage sign = collapsible().sign_image(which, false).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(sign.size(), QSize(9, 9));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool set = qGray(bitmap.pixel(x, y)) < 128;
                EXPECT_EQ(qAlpha(sign.pixel(x, y)), set ? 255 : 0) << x << "," << y;
                if (set)
                    EXPECT_EQ(QColor(sign.pixel(x, y)), text_colour);
            }
    }
    const QImage plus = collapsible().sign_image(Collapsible::Plus, false).toImage();
    const QImage minus = collapsible().sign_image(Collapsible::Minus, false).toImage();
    EXPECT_EQ(qAlpha(plus.pixel(4, 2)), 255);   // the plus's upright
    EXPECT_EQ(qAlpha(minus.pixel(4, 2)), 0);
}

TEST_F(GroupedTables, SignClicksOpenAndCloseAndTheCountHoldsHiddenClones)
{
    make(3);
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "beta", "delta", "gamma"}));
    EXPECT_EQ(posted.list_numbers.last(), 7);
    click_sign(0);
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "alpha2", "alpha3", "beta", "delta", "gamma"}));
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("alpha"));
    EXPECT_EQ(posted.list_numbers.last(), 7);
    click_sign(5);   // gamma, the last row: its clone is appended
    EXPECT_EQ(table->new_var_list_to_show().last(), "gamma2");
    click_sign(0);
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "beta", "delta", "gamma", "gamma2"}));
    // Right button on a sign selects the row and opens nothing.
    click_sign(3, Qt::RightButton);
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("gamma"));
    EXPECT_EQ(table->new_var_row_numbers(), 5);
    // Where there is no sign the click selects as on any row.
    click_sign(1);
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("beta"));
    EXPECT_EQ(table->new_var_row_numbers(), 5);
    EXPECT_EQ(posted.start_requests.size(), 0);
}

TEST_F(GroupedTables, RightAndLeftOpenAndCloseTheCurrentParentOnly)
{
    make(3);
    click_row(0);
    key(Qt::Key_Right);
    EXPECT_EQ(table->new_var_row_numbers(), 6);
    key(Qt::Key_Right);   // already open
    EXPECT_EQ(table->new_var_row_numbers(), 6);
    key(Qt::Key_Down);    // alpha2
    key(Qt::Key_Left);    // a clone: nothing
    EXPECT_EQ(table->new_var_row_numbers(), 6);
    click_row(0);
    key(Qt::Key_Left);
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "beta", "delta", "gamma"}));
    key(Qt::Key_Down);    // beta has no clones
    key(Qt::Key_Right);
    EXPECT_EQ(table->new_var_row_numbers(), 4);
}

TEST_F(GroupedTables, FindOpensTheParentOfAHiddenClone)
{
    make(3);
    QObject toolbar;
    toolbar.setProperty(payload::find_item_by_id, QStringLiteral("gamma2"));
    event_bus().post(QString::fromLatin1(events::FindItemById), &toolbar);
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "beta", "delta", "gamma", "gamma2"}));
    EXPECT_EQ(table->new_var_remember_select_row_number, 4);
    EXPECT_EQ(global_variable().current_item, QStringLiteral("gamma2"));
    toolbar.setProperty(payload::find_item_by_id, QStringLiteral("nothere"));
    event_bus().post(QString::fromLatin1(events::FindItemById), &toolbar);
    EXPECT_EQ(table->new_var_remember_select_row_number, 4);
}

// The two-level table answers at once for an id outside the list.
TEST_F(GroupedTables, TwoLevelFindKnowsTheListsMembers)
{
    make(2);
    EXPECT_EQ(table->new_func_table_find_item(QStringLiteral("gamma2")), 6);
    EXPECT_EQ(table->new_func_table_find_item(QStringLiteral("nothere")), std::nullopt);
    choose({"internal", "all_set", "nothing"});
    EXPECT_EQ(table->new_func_table_find_item(QStringLiteral("gamma2")), std::nullopt);
}

TEST_F(GroupedTables, CloseAllKeepsTheParentOfTheCurrentClone)
{
    make(3);
    click_sign(0);
    click_sign(5);
    click_row(2);   // alpha3
    collapsible().new_func_table_pop_up_menu_callback_close_all();
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "alpha2", "alpha3", "beta", "delta", "gamma"}));
    EXPECT_EQ(model().items_opened(), QSet<QString>({"alpha"}));
    // A new category while a clone is current opens its parent too.
    collapsible().new_func_table_pop_up_menu_callback_close_all();
    click_row(0);
    collapsible().new_func_table_pop_up_menu_callback_close_all();
    EXPECT_TRUE(model().items_opened().isEmpty());
    table->new_func_remember_select_row("gamma2", -1);
    choose({"internal", "all_set", "again"});
    choose(all_set);
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "beta", "delta", "gamma", "gamma2"}));
}

TEST_F(GroupedTables, QuickJumpReachesHiddenClones)
{
    make(3);
    table->new_func_quick_jump("alpha", false);   // alpha itself matches first
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("alpha"));
    EXPECT_EQ(table->new_var_row_numbers(), 4);
    table->new_func_quick_jump("alpha", false);   // then into its hidden clones
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("alpha2"));
    EXPECT_EQ(table->new_var_row_numbers(), 6);
    table->new_func_quick_jump("gamma2", false);   // gamma does not match, its clone does
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("gamma2"));
    EXPECT_EQ(table->new_var_list_to_show().last(), "gamma2");

    // Backward: the hidden match of a closed parent comes before its id.
    collapsible().new_func_table_pop_up_menu_callback_close_all();
    table->new_func_remember_select_row("delta", 2);
    table->new_func_quick_jump("a", true);
    EXPECT_EQ(table->new_var_remember_select_row_id(), QStringLiteral("alpha3"));
}

TEST_F(GroupedTables, SelectionTakesHiddenClones)
{
    make(3);
    table->new_func_multi_select_mode_bind(true);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(table->new_var_remember_selected_items()->size(), 7);
    click_sign(0);   // opens alpha and selects it alone
    click_row(3);    // beta
    click_row(0, Qt::ControlModifier);   // alpha is open now: only itself
    EXPECT_EQ(*table->new_var_remember_selected_items(), QSet<QString>({"beta", "alpha"}));
    click_sign(0);   // close alpha (selects it alone)
    click_row(1);    // beta
    click_row(0, Qt::ControlModifier);   // closed: its hidden clones come along
    EXPECT_EQ(*table->new_var_remember_selected_items(), QSet<QString>({"beta", "alpha", "alpha2", "alpha3"}));
    click_row(0, Qt::ControlModifier);   // and leave with it
    EXPECT_EQ(*table->new_var_remember_selected_items(), QSet<QString>({"beta"}));
    click_row(0, Qt::ShiftModifier);     // range alpha..beta: alpha's clones, not gamma's
    EXPECT_EQ(*table->new_var_remember_selected_items(), QSet<QString>({"alpha", "alpha2", "alpha3", "beta"}));
}

// The table menu ends with "close all" between two separators.
TEST_F(GroupedTables, TableMenuClosesAllFromItsLastEntry)
{
    make(3);
    click_sign(0);
    click_sign(5);   // gamma
    click_row(3);    // beta: no clone is current
    const QList<QAction *> entries = table->new_ui_pop_up_menu_for_table()->actions();
    ASSERT_GE(entries.size(), 4);
    const qsizetype at = entries.size() - 2;
    EXPECT_EQ(entries.at(at)->text(), QStringLiteral("关闭所有展开的项 (如果当前选中第二层，不含当前项)"));
    EXPECT_TRUE(entries.at(at - 1)->isSeparator());
    EXPECT_TRUE(entries.last()->isSeparator());
    EXPECT_EQ(entries.at(at - 2)->text(), QStringLiteral("多选模式"));
    entries.at(at)->trigger();
    EXPECT_TRUE(model().items_opened().isEmpty());
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha", "beta", "delta", "gamma"}));
}

TEST_F(GroupedTables, ExportOfTheCurrentListHoldsHiddenClonesInIdOrder)
{
    make(3);
    QDir().mkpath(filepath::working_folder());
    table->new_func_search("game", false);
    EXPECT_EQ(collapsible().new_func_ids_for_export_of_current_list(),
              QStringList({"alpha", "alpha2", "alpha3", "beta", "delta", "gamma", "gamma2"}));
    // Written without a byte-order mark, unlike the other tables' export.
    table->new_func_table_pop_up_menu_callback_export_current_list(false);
    QFile written(filepath::out_txt());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
#ifdef Q_OS_WIN
    const QByteArray end("\r\n");
#else
    const QByteArray end("\n");
#endif
    EXPECT_EQ(written.readAll(), "alpha" + end + "alpha2" + end + "alpha3" + end + "beta" + end + "delta" + end + "gamma"
                                     + end + "gamma2" + end);
    table->new_func_search("ha2", false);   // alpha2 alone: a top-level row in the search
    EXPECT_EQ(table->new_var_list_to_show(), QStringList({"alpha2"}));
    EXPECT_EQ(collapsible().new_func_ids_for_export_of_current_list(), QStringList({"alpha2"}));
}
