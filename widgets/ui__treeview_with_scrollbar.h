#pragma once

#include "widgets/wheel_steps.h"

#include <QFrame>

class QSizeGrip;
class QTreeWidget;

namespace vexa {

// A tree for small windows: one selected row at a time, scrollbars shown
// as needed. Space opens or closes the focused row (only a row with
// children opens), Right opens it, Home and End scroll to the top and the
// bottom, a wheel step scrolls three rows. The window fills new_ui_tree().
class Treeview_with_scrollbar : public QFrame
{
    Q_OBJECT
public:
    explicit Treeview_with_scrollbar(QWidget *parent = nullptr);

    QTreeWidget *new_ui_tree() const { return tree_; }

protected:
    struct Options
    {
        bool horizontal_scrollbar = true;
        bool size_grip = false;
    };
    Treeview_with_scrollbar(const Options &options, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handle_key(int key);

    QTreeWidget *tree_ = nullptr;
    QSizeGrip *grip_ = nullptr;
    Wheel_Steps wheel_;
};

} // namespace vexa
