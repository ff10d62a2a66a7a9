#include "index/ui_treeview_for_index.h"

#include "index/ui_tree_row_height.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace vexa {

Treeview_for_index::Treeview_for_index(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextElideMode(Qt::ElideRight);
    setUniformRowHeights(true);
    // The menu is opened by the panel from the signals below.
    setContextMenuPolicy(Qt::PreventContextMenu);
    header()->setStretchLastSection(true);
    follow_tree_row_height(this);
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
        // Anywhere on the row, the open/close mark included.
        if (QTreeWidgetItem *item = itemAt(QPoint(viewport()->width() / 2, pos.y())))
            emit row_pressed(item);
    }
    QTreeWidget::mousePressEvent(event);
}

void Treeview_for_index::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == context_button()) {
#ifdef Q_OS_LINUX
        const QPoint pos = event->position().toPoint();
        if (viewport()->rect().contains(pos))
            if (QTreeWidgetItem *item = itemAt(pos))
                emit context_menu_requested(item, event->globalPosition().toPoint());
#endif
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void Treeview_for_index::keyPressEvent(QKeyEvent *event)
{
    QTreeWidgetItem *focused = currentItem();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focused)
            emit row_activated(focused);
        event->accept();
        return;
    case Qt::Key_Space:
        if (focused) {
            if (focused->isExpanded())
                focused->setExpanded(false);
            else if (focused->childCount() > 0)
                focused->setExpanded(true);
        }
        event->accept();
        return;
    case Qt::Key_Right:
        // Opens the row; the focus stays on it.
        if (focused && !focused->isExpanded() && focused->childCount() > 0)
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
        QTreeWidget::keyPressEvent(event);
    }
}

void Treeview_for_index::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    const int rows = wheel_.rows(delta, wheel_rows);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() - rows);
    event->accept();
}

} // namespace vexa
