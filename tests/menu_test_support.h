#pragma once

// Plays the user on a menu entry: triggers it as a click does, and closes
// each window the entry opens as soon as it shows, which ends the entry's
// wait for it.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace menu_test {

// The titles of the windows the entry opened, in the order they showed.
// `on_window` sees each window before it is closed (to press its buttons).
inline QStringList windows_opened_by(QAction *action, const std::function<void(QWidget *)> &on_window = {})
{
    QSet<QWidget *> before;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            before.insert(top);
    QStringList titles;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || before.contains(top) || qobject_cast<QMenu *>(top))
                continue;
            titles << top->windowTitle();
            QPointer<QWidget> window(top);
            if (on_window)
                on_window(window);
            if (window)
                window->close();
        }
    });
    closer.start();
    action->trigger();
    closer.stop();
    return titles;
}

} // namespace menu_test
