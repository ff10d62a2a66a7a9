// The real index panel, toolbar, tables and status bar together: what a
// user sees when choosing a category, searching and switching group mode.

#include "shell_test_support.h"

#include "core/global_static_filepath.h"
#include "gamelist/game_list_table_interface.h"
#include "index/ui_treeview_for_index.h"
#include "shell/ui_main_window.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Uses the program's own tables throughout and checks them through the row count they publish and
// the text the user can read.
class MainWindowPanes : public shell_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the column names are read from all_data. With
        // every column and the id searchable, a search here is not narrowed by a stored choice.
        MainWindowFixture::SetUp();
        GlobalVariable &gv = global_variable();
        gv.search_columns_set = QSet<QString>(gv.all_data->columns.begin(), gv.all_data->columns.end());
        gv.search_columns_set.insert(QStringLiteral("#id"));
    }
    void build()
    {
        root_ = std::make_unique<QMainWindow>();
        ui_main_window::main(root_.get());
    }
    int shown_count() const { return global_variable().the_showing_table->new_var_data_for_CurrentGameListNumber(); }
    QString status_text() const
    {
        // Gathers the text of every label in the window, so the checks do not depend on which
        // label carries the count.
        QStringList texts;
        for (const QLabel *label : root_->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(QLatin1Char('\n'));
    }
    void search(const QString &text)
    {
        auto *box = root_->findChild<QLineEdit *>();
        ASSERT_NE(box, nullptr);
        box->setText(text);
        // Return in the box starts the search, so the text takes the same way as typed input;
        // setText() alone is not relied on for that.
        QTest::keyClick(box, Qt::Key_Return);
    }

};

} // namespace

TEST_F(MainWindowPanes, StoredCategoryFillsTheRealTableAndTheStatusBar)
{
    global_variable().user_configure_data.set("index_be_chosen", ConfigValue::text("internal|year|1980"));
    build();
    ASSERT_NE(global_variable().the_showing_table, nullptr);
    EXPECT_EQ(shown_count(), 2);
    EXPECT_TRUE(status_text().contains(QStringLiteral("列表数量：2 .")));
}

TEST_F(MainWindowPanes, ToolbarSearchReachesTheTableAndClearRestores)
{
    build();
    EXPECT_EQ(shown_count(), 5);
    search(QStringLiteral("man"));  // Pac-Man, Puck Man
    EXPECT_EQ(shown_count(), 2);
    QTest::mouseClick(root_->findChild<QToolButton *>(QStringLiteral("search_clear")), Qt::LeftButton);
    EXPECT_EQ(shown_count(), 5);
}

TEST_F(MainWindowPanes, GroupModeCycleKeepsTheListInTheRealTables)
{
    // The parent set leaves out one of the five entries. A table that lost the category on a
    // switch would show 5 rather than 4.
    global_variable().user_configure_data.set("index_be_chosen", ConfigValue::text("internal|parent_set"));
    build();
    EXPECT_EQ(shown_count(), 4);
    for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(root_->findChild<QToolButton *>(QStringLiteral("group_mode")), Qt::LeftButton);
        EXPECT_EQ(shown_count(), 4) << "after press " << press + 1;
    }
}

TEST_F(MainWindowPanes, AssembledWindowPaintsTheTableWithItsFirstList)
{
    // The assembly holds painting back until the first list is in; the
    // window must paint by itself once it is.
    struct PaintWatch : QObject
    {
        int rows_at_paint = -1;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Keeps the row count of the first paint only; -1 means not painted yet. A first paint
            // on an empty table would record 0 and fail the comparison with 5.
            if (event->type() == QEvent::Paint && rows_at_paint < 0)
                rows_at_paint = global_variable().the_showing_table->new_var_data_for_CurrentGameListNumber();
            // Returning false lets the event go on, so the table really paints.
            return false;
        }
    } watch;
    build();
    ASSERT_NE(global_variable().the_showing_table, nullptr);
    auto *table = qobject_cast<QAbstractScrollArea *>(global_variable().the_showing_table->widget());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(root_->updatesEnabled());
    // A scroll area paints its contents on the viewport, so the filter belongs there and not on
    // the table itself. It must be installed before the event loop runs in the wait below, or the
    // first paint could be missed.
    table->viewport()->installEventFilter(&watch);
    // Nothing here asks for a repaint: the paint has to come by itself once updates are enabled
    // again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.rows_at_paint >= 0; }, 5000));
    EXPECT_EQ(watch.rows_at_paint, 5);
}
