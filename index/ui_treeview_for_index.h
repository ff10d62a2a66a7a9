#pragma once

#include "core/wheel_steps.h"

#include <QTreeWidget>

namespace vexa {

// The category tree of the index panel: one column, no heading, single
// selection, and the key and wheel behaviour of the panel. Choosing a row
// (a press of the primary button, Return) and the context menu are
// reported by signals, so the panel decides what they mean.
class Treeview_for_index : public QTreeWidget
{
    Q_OBJECT
public:
    explicit Treeview_for_index(QWidget *parent = nullptr);

    // Identifier of a row (kind|key[|key]), kept in the row's user data.
    static QString identifier(const QTreeWidgetItem *item);
    static constexpr int identifier_role = Qt::UserRole;

    // Rows a wheel notch moves; finer deltas add up to it.
    static constexpr int wheel_rows = 3;

signals:
    // A press of the primary button on a row, before the tree selects it.
    void row_pressed(QTreeWidgetItem *item);
    // Return or Enter with a focused row.
    void row_activated(QTreeWidgetItem *item);
    // The secondary button over a row: on Linux when it is released over the
    // tree, elsewhere when it is pressed. `item` is the row under the pointer,
    // which the click does not select.
    void context_menu_requested(QTreeWidgetItem *item, const QPoint &global_pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    Qt::MouseButton context_button() const;

    Wheel_Steps wheel_;
};

} // namespace vexa
