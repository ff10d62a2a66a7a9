/*
 * Gives the lists in a dialog a common way to start their rows. bind_start stores one callback per
 * tree; a double click arrives by signal and Return through the event filter, and both pass `hide`
 * as true unless Ctrl is held.
 */
#include "shell/ui_launch_list_window.h"

#include "widgets/ui_secondary_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeWidget>

namespace vexa {

Launch_List_Window::Launch_List_Window(QWidget *parent) : QDialog(parent)
{
    secondary_window::set_up(this);
    // The lists bring their own grip.
    setSizeGripEnabled(false);
}

void Launch_List_Window::bind_start(QTreeWidget *tree, Start start)
{
    starts_.insert(tree, start);
    tree->installEventFilter(this);
    // The signal carries no modifiers, so the state of Ctrl is asked from the application.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree](QTreeWidgetItem *item) {
        const bool ctrl = QApplication::keyboardModifiers() & Qt::ControlModifier;
        if (item)
            starts_.value(tree)(item, !ctrl);
    });
}

bool Launch_List_Window::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && starts_.contains(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto *tree = static_cast<QTreeWidget *>(watched);
            if (QTreeWidgetItem *item = tree->currentItem())
                starts_.value(watched)(item, !(key->modifiers() & Qt::ControlModifier));
            // Return is consumed even when no row is current, so neither the tree nor the dialog
            // acts on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Launch_List_Window::wait_until_closed(QWidget *focus)
{
    // The zero timer sets the focus once events are served, after the window is shown.
    if (focus)
        QTimer::singleShot(0, focus, [focus] { focus->setFocus(); });
    secondary_window::show_and_wait(this);
}

} // namespace vexa
