/*
 * Drives a toolbar and a status bar through mouse clicks, key presses and posted events, and
 * checks what they send and display. In the toolbar tests the fixture binds a handler to eight
 * events on the shared bus, so a button press ends up as a "name=payload" string in a list that
 * the test compares. The status bar tests mostly go the other way: they fill the shared global
 * variable, post an event and read a label. Both fixtures reset the shared state before and after
 * a test, because it outlives a single widget.
 */
#include "shell_test_support.h"

#include "shell/ui_statesbar.h"
#include "shell/ui_toolbar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// A toolbar with a recorder of every event it posts and the payload the
// receiver would read at that moment.
class Toolbar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Widgets can only be built once a QApplication exists, so this comes first; if it fails,
        // the test body is not run.
        ASSERT_TRUE(shell_test::ensure_widget_application());
        shell_test::reset_shared_state();
        bar_ = std::make_unique<ToolBar>();
        for (const char *event : {events::GameListSearch, events::GameListSearchRegular, events::GameListSearchClear,
                                  events::FindItemById, events::GameList_Quick_Jump,
                                  events::GameList_Quick_Jump_Reverse, events::GameListChangeColumnsToShow,
                                  events::GamelistChangeGroupMode}) {
            event_bus().bind_exclusive(event, bar_.get(), [this, event](QObject *sender) {
                // The payload sits in fields of the sender, not in the event. It is read during
                // delivery because a later post may overwrite it.
                auto *toolbar = qobject_cast<ToolBar *>(sender);
                ASSERT_NE(toolbar, nullptr);
                QString payload;
                const QString name = QString::fromLatin1(event);
                // The clear event also has "Search" in its name but carries no text, so it is kept
                // out and recorded with an empty payload, as are the columns and group events,
                // which match no branch.
                if (name.contains("Search") && !name.contains("Clear"))
                    payload = toolbar->new_var_data_for_virtual_event_search;
                else if (name.contains("Quick_Jump"))
                    payload = toolbar->new_var_data_for_virtual_event_quick_jump;
                else if (name.contains("FindItemById"))
                    payload = toolbar->new_var_data_for_FindItemById;
                posted_ << name + "=" + payload;
            });
        }
        bar_->show();
        box()->setFocus();
    }
    void TearDown() override
    {
        // The widget goes first, while the shared state it uses is still in place.
        bar_.reset();
        shell_test::reset_shared_state();
    }

public:
    // The lambdas in the case table reach these helpers through a Toolbar reference, which
    // protected access from a derived test class would not allow.
    QLineEdit *box() const { return bar_->search_box(); }
    void click(const char *button)
    {
        // Buttons are found by object name. An unknown name gives null, so the strings in the
        // tests must match the toolbar's own.
        QTest::mouseClick(bar_->findChild<QToolButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    std::unique_ptr<ToolBar> bar_;
    QStringList posted_;
};

TEST_F(Toolbar, SearchPostsTheTextAsTyped)
{
    struct Case
    {
        const char *text;
        std::function<void(Toolbar &)> act;
        QStringList posted;
        const char *box_after;
    };
    // Return searches plainly and Ctrl+Return searches as a regular expression. Blanks around a
    // word are both sent and kept, and the clear button posts its event even when the box is
    // already empty.
    const Case cases[] = {
        {" pac ", [](Toolbar &t) { t.click("search"); }, {"<<GameListSearch>>= pac "}, " pac "},
        {"pa.*n", [](Toolbar &t) { t.click("search_regular"); }, {"<<GameListSearchRegular>>=pa.*n"}, "pa.*n"},
        {"sf2", [](Toolbar &t) { QTest::keyClick(t.box(), Qt::Key_Return); }, {"<<GameListSearch>>=sf2"}, "sf2"},
        {"sf2", [](Toolbar &t) { QTest::keyClick(t.box(), Qt::Key_Return, Qt::ControlModifier); },
         {"<<GameListSearchRegular>>=sf2"}, "sf2"},
        // Blanks only: the box is emptied and nothing is posted.
        {"   ", [](Toolbar &t) { t.click("search"); }, {}, ""},
        {"", [](Toolbar &t) { QTest::keyClick(t.box(), Qt::Key_Return); }, {}, ""},
        {"x", [](Toolbar &t) { t.click("search_clear"); }, {"<<GameListSearchClear>>="}, ""},
        {"", [](Toolbar &t) { t.click("search_clear"); }, {"<<GameListSearchClear>>="}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The list lives through the whole loop; without this the events of earlier cases would be
        // compared too.
        posted_.clear();
        box()->setText(c.text);
        c.act(*this);
        EXPECT_EQ(posted_, c.posted);
        EXPECT_EQ(box()->text(), c.box_after);
    }
}

TEST_F(Toolbar, UpAndDownJumpWithTheTrimmedText)
{
    box()->setText("  sf  ");
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(posted_, QStringList({"<<GameList_Quick_Jump>>=sf", "<<GameList_Quick_Jump_Reverse>>=sf"}));
    EXPECT_EQ(box()->text(), "  sf  ");  // the box keeps its text

    posted_.clear();
    // Nothing is left after trimming, so there is no text to jump to and no event is posted.
    box()->setText("   ");
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_TRUE(posted_.isEmpty());
}

TEST_F(Toolbar, EscapeTwiceClearsOnceDoesNothing)
{
    // The first Escape has no visible effect; the second one empties the box and posts a single
    // clear event.
    box()->setText("pac");
    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_TRUE(posted_.isEmpty());
    EXPECT_EQ(box()->text(), "pac");
    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_EQ(posted_, QStringList({"<<GameListSearchClear>>="}));
    EXPECT_EQ(box()->text(), "");
}

TEST_F(Toolbar, FindAgainCarriesTheLastCurrentGame)
{
    click("find_again");
    click("columns_to_show");
    click("group_mode");
    EXPECT_EQ(posted_, QStringList({"<<FindItemById>>=", "<<GameListChangeColumnsToShow>>=",
                                    "<<GamelistChangeGroupMode>>="}));
    posted_.clear();
    // The toolbar picks up current_item when the event is posted. The id has 24 characters, more
    // than the ten the label is sized for, and must still be sent in full.
    global_variable().current_item = QStringLiteral("a_rather_long_machine_id");
    event_bus().post(events::CurrentGame, nullptr);
    EXPECT_EQ(bar_->current_id_label()->text(), "a_rather_long_machine_id");
    click("find_again");
    EXPECT_EQ(posted_, QStringList({"<<FindItemById>>=a_rather_long_machine_id"}));
}

// The id field is ten characters of the font it shows, also after the
// "其它字体" window changed the program's font.
TEST_F(Toolbar, IdFieldFollowsTheFontInUse)
{
    QLabel *field = bar_->current_id_label();
    // Measured anew on each call, since a stored width would not follow the label's font.
    const auto ten_characters = [field] { return field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 6; };
    EXPECT_EQ(field->width(), ten_characters());
    const QFont before = QApplication::font();
    QFont bigger = before;
    bigger.setPixelSize(40);
    QApplication::setFont(bigger);
    // Lets the label handle whatever the font change queued before it is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(field->fontMetrics().height(), QFontMetrics(bigger).height());
    EXPECT_EQ(field->width(), ten_characters());
    EXPECT_GT(field->width(), 10 * 20);
    // The font belongs to the whole application, so it is put back for later tests, and the field
    // has to shrink with it.
    QApplication::setFont(before);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->width(), ten_characters());
}

TEST_F(Toolbar, ButtonsDoNotTakeTheFocus)
{
    // A button that took the focus on a click would take the keyboard away from the search box.
    for (QToolButton *button : bar_->findChildren<QToolButton *>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
}

class StatusBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell_test::ensure_widget_application());
        shell_test::reset_shared_state();
        bar_ = std::make_unique<StatesBar>();
    }
    void TearDown() override
    {
        bar_.reset();
        shell_test::reset_shared_state();
    }
    std::unique_ptr<StatesBar> bar_;
};

TEST_F(StatusBar, CurrentEntryShowsItsParentsStatusAndSaveState)
{
    struct Case
    {
        const char *id;
        const char *text;
    };
    // Parts an entry does not have are left out together with their separator: mslug shows no
    // parent, puckman no save state, and an id without further data stands alone.
    const Case cases[] = {
        {"pacman", "pacman | 主版本：puckman | romof：puckman | 模拟状态：good | 存盘状态：supported"},
        {"mslug", "mslug | romof：neogeo | 模拟状态：imperfect | 存盘状态：unsupported"},
        {"puckman", "puckman | 模拟状态：good"},
        {"sf2", "sf2"},
        {"unknown", "unknown"},
    };
    for (const Case &c : cases) {
        global_variable().current_item = QString::fromUtf8(c.id);
        event_bus().post(events::CurrentGame, nullptr);
        EXPECT_EQ(bar_->current_game_field()->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(StatusBar, CountsComeFromTheDataSetAndTheSendingTable)
{
    bar_->new_func_set_total(45000);
    EXPECT_EQ(bar_->total_field()->text(), "总数量：45000 . ");
    EXPECT_EQ(bar_->list_number_field()->text(), "");
    // The count travels as a dynamic property of the sender, so a plain QObject can play the
    // table.
    QObject table;
    table.setProperty("new_var_data_for_CurrentGameListNumber", 123);
    event_bus().post(events::CurrentGameListNumber, &table);
    EXPECT_EQ(bar_->list_number_field()->text(), "列表数量：123 . ");
}

TEST_F(StatusBar, ShortMessageClearsAfterASecondAndRestartsOnANewOne)
{
    global_variable().short_time_info = "+3";
    event_bus().post(events::ShortTimeInfo, nullptr);
    EXPECT_EQ(bar_->message_field()->text(), "+3");
    // Two waits of 600 ms put the next check 1200 ms after the first message but only 600 ms after
    // the second. A timer that was not restarted would already have emptied the field.
    QTest::qWait(600);
    global_variable().short_time_info = "-1";
    event_bus().post(events::ShortTimeInfo, nullptr);
    QTest::qWait(600);
    // The second message started its own second.
    EXPECT_EQ(bar_->message_field()->text(), "-1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar_->message_field()->text().isEmpty(); }, 3000));

    // The same field reports a search that could not run.
    bar_->new_func_show_short_time_info("正则表达式错误");
    EXPECT_EQ(bar_->message_field()->text(), "正则表达式错误");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar_->message_field()->text().isEmpty(); }, 3000));
}

} // namespace
