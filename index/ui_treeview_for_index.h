#pragma once

#include "widgets/wheel_steps.h"

#include <QElapsedTimer>
#include <QTreeWidget>

class QTimer;

namespace vexa {

// The category tree of the index panel: one column, no heading, single
// selection, and the key and wheel behaviour of the panel. Choosing a row
// (a press of the primary button, Return) and the context menu are
// reported by signals, so the panel decides what they mean.
//
// Typing jumps to a row: the characters typed within 400 ms of each other
// make one prefix, looked for below the focused row (among its children
// when it is an open top-level row, then in the following top-level rows;
// among its following siblings when it is a second-level row). The jump
// focuses and selects the row; it does not choose it. Ctrl+C copies the
// focused row's text.
class Treeview_for_index : public QTreeWidget
{
    Q_OBJECT
public:
    explicit Treeview_for_index(QWidget *parent = nullptr);

    // Identifier of a row (kind|key[|key]), kept in the row's user data.
    static QString identifier(const QTreeWidgetItem *item);
    static constexpr int identifier_role = Qt::UserRole;
    // Whether the row has, or will make when opened, rows below it.
    static bool can_open(const QTreeWidgetItem *item);

    // Rows a wheel notch moves; finer deltas add up to it.
    static constexpr int wheel_rows = 3;
    // The pause that ends a typed prefix.
    static constexpr int type_ahead_ms = 400;

    // The jump for a typed prefix (blanks around it are ignored, case
    // too); false when no row matched and nothing moved.
    bool new_func_type_ahead_jump(const QString &typed);
    // The characters typed since the last jump.
    const QString &new_var_typed() const { return typed_; }
    // Puts the focused row's text on the clipboard.
    void new_func_copy_focused_row();

signals:
    // A press of the primary button on a row, before the tree selects it.
    void row_pressed(QTreeWidgetItem *item);
    // Return or Enter with a focused row.
    void row_activated(QTreeWidgetItem *item);
    // The secondary button over a row: on Linux when it is released over the
    // tree, elsewhere when it is pressed. `item` is the row under the pointer,
    // which the click does not select.
    void context_menu_requested(QTreeWidgetItem *item, const QPoint &global_pos);
    // Ctrl+F: the panel's search box is wanted.
    void search_box_requested();
    // Escape twice in quick succession.
    void escape_twice();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    Qt::MouseButton context_button() const;
    void new_func_type_ahead_timeout();

    Wheel_Steps wheel_;
    QString typed_;
    QTimer *type_ahead_timer_ = nullptr;
    QElapsedTimer last_escape_;
};

} // namespace vexa
