// The reusable scrolled widgets of small windows.

#include "widgets/ui__treeview_with_scrollbar.h"
#include "widgets/ui__treeview_with_scrollbar_v.h"
#include "widgets/ui__treeview_with_scrollbar_with_sizegrip.h"
#include "qapp_for_tests.h"
#include "widgets/ui__scrollable_frame_in_cavans.h"
#include "widgets/ui__text_with_scrollbar.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Sends one wheel event to the middle of the target. A delta of 120 is one notch, and a negative
// one scrolls down. Delivery is synchronous, so callers can read the scroll bar straight
// afterwards.
void wheel(QWidget *target, int delta)
{
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    // The pixel delta is left null, so the angle delta alone carries the movement.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(TextWithScrollbar, AppendingToReadOnlyTextWorksAndStaysReadOnly)
{
    ensure_qapplication();
    Text_with_scrollbar text;
    EXPECT_TRUE(text.new_ui_text()->isReadOnly());
    EXPECT_EQ(text.new_ui_text()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(text.new_ui_text()->focusPolicy(), Qt::NoFocus);
    // Appending adds no line break of its own: the one between the two words comes from this
    // string.
    text.new_func_append(QStringLiteral("first\n"));
    text.new_func_append(QStringLiteral("second"));
    EXPECT_EQ(text.new_func_text(), QStringLiteral("first\nsecond"));
    EXPECT_TRUE(text.new_ui_text()->isReadOnly());
    // The user still cannot type into it.
    text.show();
    // The keys go straight to the widget although its focus policy is NoFocus, so it is the
    // read-only state that has to reject them.
    QTest::keyClicks(text.new_ui_text(), QStringLiteral("typed"));
    EXPECT_EQ(text.new_func_text(), QStringLiteral("first\nsecond"));
}

TEST(TextWithScrollbar, OptionsAndEmbeddedWidget)
{
    ensure_qapplication();
    Text_with_scrollbar::Options options;
    options.wrap = true;
    options.horizontal_scrollbar = true;
    options.size_grip = true;
    Text_with_scrollbar text(options);
    EXPECT_EQ(text.new_ui_text()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_NE(qobject_cast<QSizeGrip *>(text.new_ui_text()->cornerWidget()), nullptr);

    Text_with_scrollbar plain;  // no grip without being asked
    EXPECT_EQ(plain.new_ui_text()->cornerWidget(), nullptr);

    text.new_func_append(QStringLiteral("ab"));
    auto *button = new QPushButton(QStringLiteral("B"));
    // Position 99 lies beyond the two characters and is refused. The refusal must leave the button
    // alive and usable, because the next call embeds the same one between a and b, at position 1.
    EXPECT_FALSE(text.new_func_embed_widget(button, 99));
    EXPECT_TRUE(text.new_func_embed_widget(button, 1));
    // As a child of the viewport the button is deleted together with the text widget, so the test
    // does not delete it.
    EXPECT_EQ(button->parentWidget(), text.new_ui_text()->viewport());
    // Just the two ends are compared, which leaves open what the text holds in the button's place.
    EXPECT_TRUE(text.new_func_text().startsWith(QLatin1Char('a')));
    EXPECT_TRUE(text.new_func_text().endsWith(QLatin1Char('b')));
}

TEST(TreeviewWithScrollbar, VariantsAndKeys)
{
    ensure_qapplication();
    Treeview_with_scrollbar_v narrow;
    EXPECT_EQ(narrow.new_ui_tree()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    Treeview_with_scrollbar_with_sizegrip gripped;
    EXPECT_NE(gripped.findChild<QSizeGrip *>(), nullptr);

    Treeview_with_scrollbar view;
    QTreeWidget *tree = view.new_ui_tree();
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::SingleSelection);
    auto *parent = new QTreeWidgetItem(tree, {QStringLiteral("parent")});
    new QTreeWidgetItem(parent, {QStringLiteral("child")});
    auto *leaf = new QTreeWidgetItem(tree, {QStringLiteral("leaf")});
    // Enough rows to overflow the 150 pixel high view, so that the scroll bar has a range to move
    // in.
    for (int i = 0; i < 200; ++i)
        new QTreeWidgetItem(tree, {QString::number(i)});
    view.resize(200, 150);
    view.show();
    // The scroll range is worked out from the laid-out view, so the window has to be on screen
    // before keys and wheel are tried.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    tree->setCurrentItem(parent);
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_TRUE(parent->isExpanded());
    // Space toggles, so the second press closes the row again; that gives the Right key below a
    // closed row to open.
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_FALSE(parent->isExpanded());
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_TRUE(parent->isExpanded());
    tree->setCurrentItem(leaf);
    QTest::keyClick(tree, Qt::Key_Space);  // a row without children does not open
    EXPECT_FALSE(leaf->isExpanded());

    QScrollBar *bar = tree->verticalScrollBar();
    QTest::keyClick(tree, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Back to 0, so the value read after the wheel step is the size of the step itself.
    QTest::keyClick(tree, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    wheel(tree->viewport(), -120);
    EXPECT_EQ(bar->value(), 3);  // three rows per step
}

TEST(ScrollableFrame, WheelScrollsOverEveryRowButNotPastTheEnds)
{
    ensure_qapplication();
    Scrollable_Frame_Container container;
    QWidget *inner = container.new_func_get_scrollable_frame();
    auto *layout = new QVBoxLayout(inner);
    QComboBox *combo = nullptr;
    for (int i = 0; i < 60; ++i) {
        if (i == 30) {
            // A combo box normally takes the wheel for itself and changes its choice, which makes
            // it the hardest row to scroll over.
            combo = new QComboBox(inner);
            combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
            layout->addWidget(combo);
        } else {
            layout->addWidget(new QLabel(QStringLiteral("row %1").arg(i), inner));
        }
    }
    // Called once all the rows are in the layout, and before the container is shown.
    container.new_func_last();
    container.resize(300, 200);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    QScrollBar *bar = container.new_ui_area()->verticalScrollBar();
    // Without an overflow every wheel check below would compare 0 with 0 and show nothing about
    // scrolling.
    ASSERT_GT(bar->maximum(), 0);

    wheel(combo, 120);  // at the top already: stays
    EXPECT_EQ(bar->value(), 0);
    wheel(combo, -120);
    // The size of a step is not fixed here; the test compares positions only.
    const int after_one = bar->value();
    EXPECT_GT(after_one, 0);
    // Had the combo box taken the step down, it would have moved from a to b, index 1.
    EXPECT_EQ(combo->currentIndex(), 0);  // the wheel scrolled the frame, not the chooser
    // Over a plain row too: a second step goes further down.
    wheel(inner->findChildren<QLabel *>().first(), -120);
    const int after_two = bar->value();
    EXPECT_GT(after_two, after_one);
    bar->setValue(bar->maximum());
    wheel(combo, -120);  // at the bottom already: stays
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(ScrollableFrame, ReturnedWidthShowsTheContentsWithoutHorizontalScrolling)
{
    ensure_qapplication();
    Scrollable_Frame_Container container;
    QWidget *inner = container.new_func_get_scrollable_frame();
    auto *layout = new QVBoxLayout(inner);
    for (int i = 0; i < 40; ++i) {
        auto *row = new QLabel(QStringLiteral("row %1").arg(i), inner);
        // Row 7 alone decides the needed width: 520 against 200 for the others.
        row->setFixedWidth(i == 7 ? 520 : 200);
        layout->addWidget(row);
    }
    container.new_func_last();
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    // Forty rows do not fit in a height of 200, so this width has to leave room for the vertical
    // bar besides the 520 pixels.
    const int width = container.new_func_return_width();
    QScrollBar *across = container.new_ui_area()->horizontalScrollBar();

    // At the returned width the widest row fits beside the vertical bar...
    container.resize(width, 200);
    // Lets pending layout work finish before the bar's range is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(across->maximum(), 0);
    // ...and the width is not generous: 30 pixels less hides 30 of them.
    container.resize(width - 30, 200);
    QCoreApplication::processEvents();
    // The maximum is the content's width minus the visible width, so this catches spare room that
    // the check for 0 cannot: a width 10 pixels too large would also give 0 above, but 20 here.
    EXPECT_EQ(across->maximum(), 30);
}
