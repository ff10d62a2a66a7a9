/*
 * Builds a single-selection tree in a frame and replaces part of its keyboard and wheel handling.
 * Both go through eventFilter(): unmodified keys are offered to handle_key(), and wheel deltas
 * pass through wheel_, which carries fractions of a row from one event to the next. What neither
 * claims goes on to the tree's own handling.
 */
#include "widgets/ui__treeview_with_scrollbar.h"

#include "widgets/ui_tree_row_height.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace vexa {

Treeview_with_scrollbar::Treeview_with_scrollbar(QWidget *parent) : Treeview_with_scrollbar(Options{}, parent) {}

Treeview_with_scrollbar::Treeview_with_scrollbar(const Options &options, QWidget *parent) : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("new_ui_tree"));
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // In this mode the scrollbar counts in rows, which the wheel code in eventFilter() relies on.
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    tree_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_->setHorizontalScrollBarPolicy(options.horizontal_scrollbar ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    // Wide rows scroll sideways instead of being cut at the window edge.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Keys arrive at the tree itself but wheel events at its viewport, so the filter sits on both.
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);
    follow_tree_row_height(tree_);
    layout->addWidget(tree_);
    if (options.size_grip) {
        grip_ = new QSizeGrip(this);
        layout->addWidget(grip_, 0, Qt::AlignRight | Qt::AlignBottom);
    }
}

// Returns true for a key it claims, even without a current row to act on, so the tree's own action
// for that key does not run as well.
bool Treeview_with_scrollbar::handle_key(int key)
{
    QTreeWidgetItem *item = tree_->currentItem();
    switch (key) {
    case Qt::Key_Space:
        if (item) {
            if (item->isExpanded())
                item->setExpanded(false);
            else if (item->childCount() > 0)
                item->setExpanded(true);
        }
        return true;
    case Qt::Key_Right:
        if (item && item->childCount() > 0)
            item->setExpanded(true);
        return true;
    case Qt::Key_Home:
        tree_->verticalScrollBar()->setValue(tree_->verticalScrollBar()->minimum());
        return true;
    case Qt::Key_End:
        tree_->verticalScrollBar()->setValue(tree_->verticalScrollBar()->maximum());
        return true;
    default:
        return false;
    }
}

bool Treeview_with_scrollbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && handle_key(key->key()))
            return true;
    }
    if (watched == tree_->viewport() && event->type() == QEvent::Wheel) {
        // Three rows per wheel notch, whatever the desktop's setting; the
        // small deltas of touchpads add up to it.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta != 0) {
            QScrollBar *bar = tree_->verticalScrollBar();
            // A notch of 120 gives 120 * 3 / 120 = 3 rows. A touchpad delta of 20 gives 0 and
            // leaves 60 pending, so a second one moves a row. Positive rows mean up, hence the
            // subtraction.
            bar->setValue(bar->value() - wheel_.rows(delta, 3));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vexa
