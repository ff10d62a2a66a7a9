#pragma once

#include <QWidget>

class QGridLayout;

namespace vexa {

class Paned_Window;

// The frame that fills the top-level window: the menu row, the toolbar row,
// the row of three panes (index panel, game lists, extra panel) and the
// status row. Each row and pane holds its child in one cell that stretches
// both ways; only the middle row grows in height and, within it, only the
// game-list pane grows in width.
class MainFrame : public QWidget
{
    Q_OBJECT
public:
    explicit MainFrame(QWidget *parent = nullptr);

    QWidget *frame_menu() const { return frame_menu_; }
    QWidget *frame_top() const { return frame_top_; }
    Paned_Window *frame_middle() const { return frame_middle_; }
    QWidget *middle_1() const { return middle_1_; }
    QWidget *middle_2() const { return middle_2_; }
    QWidget *middle_3() const { return middle_3_; }
    QWidget *frame_bottom() const { return frame_bottom_; }

    // Puts `child` into the single cell of one of the frames above.
    static void fill(QWidget *frame, QWidget *child);

private:
    QWidget *frame_menu_;
    QWidget *frame_top_;
    Paned_Window *frame_middle_;
    QWidget *middle_1_;
    QWidget *middle_2_;
    QWidget *middle_3_;
    QWidget *frame_bottom_;
};

} // namespace vexa
