#pragma once

#include "widgets/wheel_steps.h"

#include <QFrame>

class QScrollArea;

namespace vexa {

// A frame whose contents scroll: the window fills the inner frame, and the
// view scrolls with both scrollbars and with the wheel anywhere over it.
class Scrollable_Frame_Container : public QFrame
{
    Q_OBJECT
public:
    explicit Scrollable_Frame_Container(QWidget *parent = nullptr);

    QWidget *new_func_get_scrollable_frame() const { return inner_; }
    QScrollArea *new_ui_area() const { return area_; }

    // Call once the inner frame is filled: the wheel then scrolls the frame
    // over every widget inside it too, including those that would take the
    // wheel for themselves (choosers, number fields).
    void new_func_last();

    // Width the window needs to show the contents without a horizontal
    // scrollbar: contents plus the vertical scrollbar.
    int new_func_return_width() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scroll_units(int units);

    QScrollArea *area_ = nullptr;
    QWidget *inner_ = nullptr;
    Wheel_Steps wheel_;
};

} // namespace vexa
