#include "shell/launch_window_host.h"

#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "launch/launch_host.h"
#include "shell/command_file_hint.h"
#include "widgets/notice_box.h"
#include "widgets/stderr_box.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vexa::launch_window_host {

namespace {

// Lets the shown window get its size and paint before anything else.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Until the window manager has put the window back on the screen (at most
// a moment: a window that never shows must not hold the program).
void wait_until_on_screen(QWidget *window)
{
    constexpr int limit_ms = 2000;
    QWindow *handle = window->windowHandle();
    QDeadlineTimer deadline(limit_ms);
    while (handle && !handle->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
    settle();
}

// The program's other windows on screen (a command-file list, the BIOS
// chooser, a text window, a message box).
QList<QWidget *> other_windows(const QWidget *root)
{
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == root || !window->isVisible())
            continue;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            continue;
        windows << window;
    }
    return windows;
}

// The window withdrawn for the last emulator run, with where it was and
// how: it comes back the same, even if the shared state names another
// window by then.
struct Withdrawn
{
    QPointer<QWidget> window;
    QPoint position;   // of the inner area
    QSize size;
    Qt::WindowStates state;
    QPointer<QWidget> active;   // the program's window that had the focus
};

Withdrawn &withdrawn()
{
    static Withdrawn root;
    return root;
}

void withdraw(QWidget *root)
{
    withdrawn() = {root, QPoint(), QSize(), Qt::WindowNoState, QApplication::activeWindow()};
    if (!root)
        return;
    withdrawn().position = root->geometry().topLeft();
    withdrawn().size = root->size();
    withdrawn().state = root->windowState();
    root->hide();
}

// Shows the main window again after the emulator ended, as the same native
// window, where it was and as it was: a window manager places a window
// that is shown again like a new one unless it is told where it goes.
// Alone on screen, it is raised and activated, and the showing table gets
// the keyboard focus; otherwise the program's other windows are raised
// again, so they stay above it, and the one that had the focus gets it back.
void bring_back(const Withdrawn &was)
{
    QWidget *root = was.window;
    if (!root)
        return;
    if (was.state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        root->setWindowState(was.state);
    } else {
        root->resize(was.size);
        // Through the native window: it takes the position even when it is
        // the one it had, and from then on the window is placed there. The
        // place is the inner area's: a withdrawn window has no frame whose
        // size the placement could count on.
        if (QWindow *handle = root->windowHandle())
            handle->setPosition(was.position);
        else
            root->move(was.position);
    }
    root->show();
    settle();
    const QList<QWidget *> others = other_windows(root);
    if (!others.isEmpty()) {
        // The window manager puts a window it maps again on top of the
        // others; only a raise after that keeps them above it.
        wait_until_on_screen(root);
        for (QWidget *window : others)
            window->raise();
        // A raise alone may be overruled; the window that had the focus
        // (the list the game was started from) takes it back, in front.
        QWidget *focused = others.contains(was.active.data()) ? was.active.data() : others.last();
        focused->raise();
        focused->activateWindow();
        return;
    }
    root->raise();
    root->activateWindow();
#ifdef Q_OS_WIN
    // Windows lets a program that is not in front raise itself only this
    // way: on top for a moment, then back to normal once the GUI is idle.
    // The flag is set on the native window, which keeps it as it is.
    if (QWindow *handle = root->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, true);
        QPointer<QWindow> guarded(handle);
        QTimer::singleShot(0, root, [guarded] {
            if (guarded)
                guarded->setFlag(Qt::WindowStaysOnTopHint, false);
        });
    }
#endif
    if (misc_funcs().focus_showing_table)
        misc_funcs().focus_showing_table();
}

} // namespace

void install()
{
    LaunchHost &host = launch_host();
    host.busy_begin = [] {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::BusyCursor);
    };
    host.busy_end = [] {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    };
    host.withdraw_main_window = [] { withdraw(global_variable().root_window.data()); };
    host.bring_back_main_window = [] {
        bring_back(withdrawn());
        withdrawn() = {};
    };
    host.show_error_output = [](const QString &text) { show_stderr_box(text); };
    host.tell_user = [](const QString &title, const QString &text) {
        show_notice_box(QMessageBox::Warning, title, text);
    };
    host.tell_missing_software_file = [](const QString &path) { command_file_hint::tell_missing_file(path); };
}

} // namespace vexa::launch_window_host
