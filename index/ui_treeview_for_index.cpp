/*
 * Turns mouse, wheel and key events on a one-column tree into signals and row moves. A left press
 * or Return reports a row by a signal, and the right button reports the row for a menu without
 * selecting it. Printable keys gather in typed_ and restart a single-shot timer; when it runs out,
 * the gathered text is looked for below the focused row. Keys not handled here, such as Up and
 * Down, go on to QTreeWidget.
 */
#include "index/ui_treeview_for_index.h"

#include "widgets/ui_tree_row_height.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace vexa {

Treeview_for_index::Treeview_for_index(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Per-item scrolling makes the scroll bar's value a count of rows, which wheelEvent() relies
    // on when it subtracts rows from it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextElideMode(Qt::ElideRight);
    // Lets the view measure one row and use that height for the rest, so no row may be given a
    // height of its own.
    setUniformRowHeights(true);
    // The menu is opened by the panel from the signals below.
    setContextMenuPolicy(Qt::PreventContextMenu);
    header()->setStretchLastSection(true);
    follow_tree_row_height(this);

    type_ahead_timer_ = new QTimer(this);
    type_ahead_timer_->setSingleShot(true);
    type_ahead_timer_->setInterval(type_ahead_ms);
    connect(type_ahead_timer_, &QTimer::timeout, this, &Treeview_for_index::new_func_type_ahead_timeout);
}

QString Treeview_for_index::identifier(const QTreeWidgetItem *item)
{
    return item ? item->data(0, identifier_role).toString() : QString();
}

Qt::MouseButton Treeview_for_index::context_button() const
{
    // The secondary (right) button on every system; on macOS the second
    // button is the right one as well.
    return Qt::RightButton;
}

void Treeview_for_index::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == context_button()) {
        // The secondary button neither selects nor moves the focus.
#ifndef Q_OS_LINUX
        if (QTreeWidgetItem *item = itemAt(pos))
            emit context_menu_requested(item, event->globalPosition().toPoint());
#endif
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Anywhere on the row, the open/close mark included. The tree
        // itself leaves the selection alone on a press on the mark, and the
        // highlight must show the category the list now holds.
        if (QTreeWidgetItem *item = itemAt(QPoint(viewport()->width() / 2, pos.y()))) {
            // The signal goes out while currentItem() is still the old row. The item is used again
            // right after it, so a slot must not delete it.
            emit row_pressed(item);
            setCurrentItem(item);
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void Treeview_for_index::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == context_button()) {
#ifdef Q_OS_LINUX
        const QPoint pos = event->position().toPoint();
        // The press holds the mouse until the release, so the position can lie outside the tree;
        // no menu is asked for then.
        if (viewport()->rect().contains(pos))
            if (QTreeWidgetItem *item = itemAt(pos))
                emit context_menu_requested(item, event->globalPosition().toPoint());
#endif
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

namespace {

bool starts_with(const QTreeWidgetItem *item, const QString &prefix)
{
    // Only the row's text is lowered here, so the prefix must come in lower case already.
    return item->text(0).toLower().startsWith(prefix);
}

} // namespace

bool Treeview_for_index::can_open(const QTreeWidgetItem *item)
{
    // A row whose children are made when it opens shows the open mark
    // before it has any.
    return item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

bool Treeview_for_index::new_func_type_ahead_jump(const QString &typed)
{
    const QString prefix = typed.trimmed().toLower();
    QTreeWidgetItem *focused = currentItem();
    // Every text starts with an empty prefix, so blanks alone would otherwise jump to the next
    // row.
    if (prefix.isEmpty() || !focused)
        return false;
    QTreeWidgetItem *found = nullptr;
    if (QTreeWidgetItem *parent = focused->parent()) {
        // A second-level row: only its following siblings.
        for (int i = parent->indexOfChild(focused) + 1; i < parent->childCount() && !found; ++i)
            if (starts_with(parent->child(i), prefix))
                found = parent->child(i);
    } else {
        // Children of a closed row are passed over, so the jump does not land on a row hidden
        // inside one.
        const auto search_children = [&](QTreeWidgetItem *row) {
            if (!row->isExpanded())
                return;
            for (int i = 0; i < row->childCount() && !found; ++i)
                if (starts_with(row->child(i), prefix))
                    found = row->child(i);
        };
        // The focused row itself is not tested, and the search does not wrap round. With an open
        // row holding Alpha and Beta and a row Bravo after it, typing b from the open row finds
        // Beta; typing b again looks only at Beta's later siblings and does not reach Bravo.
        search_children(focused);
        for (int i = indexOfTopLevelItem(focused) + 1; i < topLevelItemCount() && !found; ++i) {
            QTreeWidgetItem *row = topLevelItem(i);
            if (starts_with(row, prefix))
                found = row;
            else
                search_children(row);
        }
    }
    if (!found)
        return false;
    scrollToItem(found);
    setCurrentItem(found);
    return true;
}

void Treeview_for_index::new_func_type_ahead_timeout()
{
    // Emptied before the jump, because changing the current row runs connected slots at once, and
    // the next key must start a new prefix.
    const QString typed = typed_;
    typed_.clear();
    new_func_type_ahead_jump(typed);
}

void Treeview_for_index::new_func_copy_focused_row()
{
    if (const QTreeWidgetItem *focused = currentItem())
        QApplication::clipboard()->setText(focused->text(0));
}

void Treeview_for_index::keyPressEvent(QKeyEvent *event)
{
    QTreeWidgetItem *focused = currentItem();
    // Other Ctrl combinations go on to the cases below, so Ctrl+Home scrolls just as Home does.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_C) {
            new_func_copy_focused_row();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_F) {
            emit search_box_requested();
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape) {
        // The timer is invalidated after a pair, so a third press starts a new one: with an
        // interval of 400 ms, presses at 0, 100, 200 and 300 ms signal at 100 and 300.
        if (last_escape_.isValid() && last_escape_.elapsed() <= QApplication::doubleClickInterval()) {
            last_escape_.invalidate();
            emit escape_twice();
        } else {
            last_escape_.start();
        }
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focused)
            emit row_activated(focused);
        event->accept();
        return;
    // Space opens or closes the row, so it does not become part of a typed prefix.
    case Qt::Key_Space:
        if (focused) {
            if (focused->isExpanded())
                focused->setExpanded(false);
            else if (can_open(focused))
                focused->setExpanded(true);
        }
        event->accept();
        return;
    case Qt::Key_Right:
        // Opens the row; the focus stays on it.
        if (focused && !focused->isExpanded() && can_open(focused))
            focused->setExpanded(true);
        event->accept();
        return;
    case Qt::Key_Home:
        // Only the view moves: focus and selection stay.
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        event->accept();
        return;
    case Qt::Key_End:
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        event->accept();
        return;
    default:
        break;
    }
    // A character that no key above took feeds the jump; the tree's own
    // search-as-you-type is not used.
    const QString text = event->text();
    const bool character = !text.isEmpty() && text.at(0).isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (character) {
        // Each key restarts the wait: p at 0 ms and a at 300 ms give one jump to "pa" at about 700
        // ms.
        typed_ += text;
        type_ahead_timer_->start();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void Treeview_for_index::wheelEvent(QWheelEvent *event)
{
    // Zero when the wheel moves only sideways; ignoring the event leaves it to the parent widget.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    const int rows = wheel_.rows(delta, wheel_rows);
    QScrollBar *bar = verticalScrollBar();
    // A positive delta means the wheel turned away from the user, so the value falls: 3 rows from
    // value 10 gives 7. The bar limits the value to its range, so the ends need no test.
    bar->setValue(bar->value() - rows);
    event->accept();
}

} // namespace vexa
