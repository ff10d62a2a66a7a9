#include "shell/launch_window_host.h"

#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "launch/launch_host.h"
#include "widgets/stderr_box.h"

#include <QApplication>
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

bool other_window_open(const QWidget *root)
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window == root || !window->isVisible())
            continue;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            continue;
        return true;
    }
    return false;
}

// The window withdrawn for the last emulator run; it is the one that comes
// back, even if the shared state names another by then.
QPointer<QWidget> &withdrawn()
{
    static QPointer<QWidget> root;
    return root;
}

// Shows the main window again after the emulator ended. Alone on screen, it
// is raised, briefly kept on top to come in front of other programs, and
// the showing table gets the keyboard focus.
void bring_back(QWidget *root)
{
    if (!root)
        return;
    root->show();
    settle();
    if (other_window_open(root))
        return;
    root->raise();
    root->activateWindow();
    if (QWindow *handle = root->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, true);
        QPointer<QWindow> guarded(handle);
        QTimer::singleShot(0, root, [guarded] {
            if (guarded)
                guarded->setFlag(Qt::WindowStaysOnTopHint, false);
        });
    }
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
    host.withdraw_main_window = [] {
        withdrawn() = global_variable().root_window.data();
        if (withdrawn())
            withdrawn()->hide();
    };
    host.bring_back_main_window = [] {
        bring_back(withdrawn());
        withdrawn() = nullptr;
    };
    host.show_error_output = [](const QString &text) { show_stderr_box(text); };
}

} // namespace vexa::launch_window_host
