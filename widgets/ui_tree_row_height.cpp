/*
 * Keeps one row height for the trees that follow it. Each of them gets a delegate that reads the
 * height whenever a row's size is asked for, and a list of these delegates is used to announce a
 * change.
 */
#include "widgets/ui_tree_row_height.h"

#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace vexa {

namespace {

int &height_setting()
{
    static int height = 0;
    return height;
}

class Row_Height_Delegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (height_setting() > 0)
            size.setHeight(height_setting());
        return size;
    }

    // The views lay their rows out again.
    void announce() { emit sizeHintChanged(QModelIndex()); }
};

QList<QPointer<Row_Height_Delegate>> &delegates()
{
    static QList<QPointer<Row_Height_Delegate>> list;
    return list;
}

} // namespace

void set_tree_row_height(int height)
{
    // Stored before the delegates announce it, because the views then ask for sizes again. A
    // negative height counts as 0.
    height_setting() = height > 0 ? height : 0;
    QList<QPointer<Row_Height_Delegate>> &list = delegates();
    list.removeAll(nullptr);
    for (const QPointer<Row_Height_Delegate> &delegate : list)
        delegate->announce();
}

int tree_row_height()
{
    return height_setting();
}

void follow_tree_row_height(QTreeView *tree)
{
    // The tree owns the delegate, as setItemDelegate() does not take it over; the list entry turns
    // null when the tree goes.
    auto *delegate = new Row_Height_Delegate(tree);
    tree->setItemDelegate(delegate);
    QList<QPointer<Row_Height_Delegate>> &list = delegates();
    list.removeAll(nullptr);
    list.append(delegate);
}

} // namespace vexa
