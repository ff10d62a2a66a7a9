/*
 * Lays two trees over each other in one grid cell, and a label over a search box in another, and
 * switches between them by hiding and showing. A search copies the matching rows of the index tree
 * into the result tree. Since the copies are separate items, the identifier stored on each row is
 * the link back: pressing a result passes its identifier to a virtual method, and hiding the
 * results uses it to find the row in the index tree. Keys and mouse presses on the label and the
 * box arrive through the event filter.
 */
#include "index/ui__treeview_with_scrollbar_for_index.h"

#include "core/translation_ui.h"
#include "index/ui_treeview_for_index.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace vexa {

Treeview_with_scrollbar_for_index::Treeview_with_scrollbar_for_index(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    // The box and the label share one cell; the label covers the box until
    // the user opens it.
    entry_ = new QLineEdit(this);
    entry_->setObjectName(QStringLiteral("index_search"));
    entry_->hide();
    entry_->installEventFilter(this);
    // A double press of the right button hides the results, so the box
    // has no menu of its own there.
    entry_->setContextMenuPolicy(Qt::NoContextMenu);
    grid->addWidget(entry_, 0, 0);
    label_ = new QLabel(translation(QStringLiteral("分类列表：")), this);
    label_->setObjectName(QStringLiteral("index_title"));
    // A QLabel has no clicked signal, so its left press is caught in eventFilter().
    label_->installEventFilter(this);
    grid->addWidget(label_, 0, 0);

    tree_ = new Treeview_for_index(this);
    tree_->setObjectName(QStringLiteral("index_tree"));
    grid->addWidget(tree_, 1, 0);
    results_ = new Treeview_for_index(this);
    results_->setObjectName(QStringLiteral("index_search_result"));
    results_->hide();
    // The same cell as the index tree: shown and raised, the results cover the tree, which itself
    // is never hidden.
    grid->addWidget(results_, 1, 0);

    search_menu_ = new QMenu(this);
    search_menu_->addAction(translation(QStringLiteral("全部收起")), this,
                            &Treeview_with_scrollbar_for_index::new_func_collapse_search_result);
    search_menu_->addAction(translation(QStringLiteral("隐藏搜索结果，显示原列表")), this,
                            &Treeview_with_scrollbar_for_index::new_func_hide_search_result);

    // A result item belongs to the other tree, so its identifier is passed on rather than the
    // item.
    const auto choose = [this](QTreeWidgetItem *item) {
        if (item)
            new_func_choose_by_identifier(Treeview_for_index::identifier(item));
    };
    connect(results_, &Treeview_for_index::row_pressed, this, choose);
    connect(results_, &Treeview_for_index::row_activated, this, choose);
    connect(results_, &Treeview_for_index::context_menu_requested, this,
            [this](QTreeWidgetItem *, const QPoint &pos) { search_menu_->popup(pos); });
    for (Treeview_for_index *tree : {tree_, results_}) {
        connect(tree, &Treeview_for_index::escape_twice, this,
                &Treeview_with_scrollbar_for_index::new_func_hide_search_result);
        connect(tree, &Treeview_for_index::search_box_requested, this,
                &Treeview_with_scrollbar_for_index::new_func_open_search_box);
    }
}

void Treeview_with_scrollbar_for_index::new_func_open_search_box()
{
    label_->hide();
    entry_->show();
    entry_->setFocus(Qt::OtherFocusReason);
}

bool Treeview_with_scrollbar_for_index::new_var_search_result_shown() const
{
    return !results_->isHidden();
}

void Treeview_with_scrollbar_for_index::new_func_search(const QString &text)
{
    // Both sides are lowercased, so case does not matter. Blank text returns before anything is
    // cleared, which leaves earlier results as they are.
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty())
        return;
    // Must run before the loop below, which sees existing items only and would miss rows not made
    // yet.
    new_func_make_all_rows();
    results_->clear();
    // An item can sit in one tree only, so a result is a new item with the same text and
    // identifier; icons are not carried over.
    const auto copy_of = [](const QTreeWidgetItem *row) {
        auto *item = new QTreeWidgetItem(QStringList{row->text(0)});
        item->setData(0, Treeview_for_index::identifier_role, row->data(0, Treeview_for_index::identifier_role));
        return item;
    };
    // Each row found, and whether it is there only for its children.
    QList<QPair<QTreeWidgetItem *, bool>> found;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = tree_->topLevelItem(i);
        // Parent and children are tested separately. Searching "race", a row "Sports" with
        // children "Race" and "Ball" gives "Sports" holding just "Race", while a row "Race" whose
        // child is "Ball" gives "Race" with no children.
        QTreeWidgetItem *copy = row->text(0).toLower().contains(wanted) ? copy_of(row) : nullptr;
        QList<QTreeWidgetItem *> children;
        for (int c = 0; c < row->childCount(); ++c)
            if (row->child(c)->text(0).toLower().contains(wanted))
                children << copy_of(row->child(c));
        const bool only_for_children = !copy && !children.isEmpty();
        if (only_for_children)
            copy = copy_of(row);
        if (!copy)
            continue;
        copy->addChildren(children);
        found.append({copy, only_for_children});
    }
    QList<QTreeWidgetItem *> rows;
    for (const auto &[row, open] : std::as_const(found))
        rows << row;
    // The rows have to be in the tree before they are expanded: setExpanded() does nothing on an
    // item that has no tree.
    results_->addTopLevelItems(rows);
    // A row shown only for its children opens; one that matched by itself
    // stays closed.
    for (const auto &[row, open] : std::as_const(found))
        row->setExpanded(open);
    results_->show();
    results_->raise();
}

void Treeview_with_scrollbar_for_index::new_func_hide_search_result()
{
    if (label_->isHidden()) {
        entry_->hide();
        label_->show();
    }
    // The identifier is read before clear(), which deletes the result items. When no results are
    // shown it stays empty, and the index tree keeps its current row and focus.
    QString remembered;
    if (new_var_search_result_shown())
        if (const QTreeWidgetItem *focused = results_->currentItem())
            remembered = Treeview_for_index::identifier(focused);
    results_->clear();
    results_->hide();
    if (remembered.isEmpty())
        return;
    // Walks rows of both levels and stops at the first match; without one, the focus stays where
    // it is.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (Treeview_for_index::identifier(*it) != remembered)
            continue;
        tree_->setCurrentItem(*it);
        tree_->scrollToItem(*it);
        tree_->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void Treeview_with_scrollbar_for_index::new_func_collapse_search_result()
{
    for (int i = 0; i < results_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = results_->topLevelItem(i);
        if (row->childCount() > 0)
            row->setExpanded(false);
    }
}

bool Treeview_with_scrollbar_for_index::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == label_ && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        new_func_open_search_box();
        return true;
    }
    if (watched == entry_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            new_func_search(entry_->text());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            entry_->clear();
            // The first Escape empties the box and starts the timer; a second one within the
            // double-click interval hides the results. With an interval of 400 ms, presses at 0
            // and 300 ms hide them, while presses at 0 and 700 ms just restart the timer.
            // Invalidating it makes a third press count as a first one.
            if (last_escape_.isValid() && last_escape_.elapsed() <= QApplication::doubleClickInterval()) {
                last_escape_.invalidate();
                new_func_hide_search_result();
            } else {
                last_escape_.start();
            }
            return true;
        }
    }
    if (watched == entry_ && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        new_func_hide_search_result();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vexa
