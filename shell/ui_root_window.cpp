#include "shell/ui_root_window.h"

#include "core/global_variable.h"
#include "core/misc_functions.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace vexa {

RootWindow::RootWindow(QWidget *parent) : QMainWindow(parent)
{
    // The exits close whichever top-level window the shared state names
    // when they run.
    misc_funcs().close_top_level_window = [] {
        if (QWidget *root = global_variable().root_window) {
            root->hide();
            root->deleteLater();
        }
    };
}

void RootWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();  // exit_2 ends the process in its own order
    misc_funcs().exit_2();
}

bool AltKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_AltGr)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vexa
