#include "widget_application.h"

#include "widgets/ui_secondary_window.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The caller waits for the window, and meanwhile the rest of the program
// keeps working: other windows take input, timers fire, nothing is modal.
TEST(SecondaryWindow, WaitsUntilClosedWhileOtherWindowsWork)
{
    ASSERT_TRUE(vexa_test::ensure_widget_application());
    QWidget main_window;
    auto *button = new QPushButton(QStringLiteral("other"), &main_window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    main_window.show();

    secondary_window::Owned<QDialog> window(&main_window);
    secondary_window::set_up(window.get());
    bool was_modal = true;
    bool shown_while_waiting = false;
    QTimer::singleShot(0, [&] {
        shown_while_waiting = window->isVisible();
        was_modal = QApplication::activeModalWidget() != nullptr || window->isModal();
        QTest::mouseClick(button, Qt::LeftButton);
        // Minimising is not closing.
        window->showMinimized();
        QTimer::singleShot(0, [&] {
            ++clicks;
            window->close();
        });
    });
    secondary_window::show_and_wait(window.get());
    EXPECT_TRUE(shown_while_waiting);
    EXPECT_FALSE(was_modal);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(window->isVisible());
    // Kept above its owner: a dialog of the main window.
    EXPECT_EQ(window->parentWidget(), &main_window);
    EXPECT_TRUE(window->windowFlags() & Qt::Dialog);
}

// A window deleted while waited for (its owner went first) ends the wait,
// and its holder does not delete it again.
TEST(SecondaryWindow, WaitEndsWhenTheWindowGoesWithItsOwner)
{
    ASSERT_TRUE(vexa_test::ensure_widget_application());
    auto *main_window = new QWidget;
    secondary_window::Owned<QDialog> window(main_window);
    QTimer::singleShot(0, [main_window] { delete main_window; });
    secondary_window::show_and_wait(window.get());
    EXPECT_FALSE(window);
}

} // namespace
