/*
 * Lays out the empty frames of the main window: the menu row, then a block holding the toolbar
 * row, the three-pane splitter and the status row. cell_frame gives each simple frame a one-cell
 * grid, and fill later puts a widget into that cell.
 */
#include "shell/ui_frames.h"

#include "widgets/ui_paned_window.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace vexa {

namespace {

QWidget *cell_frame(QWidget *parent)
{
    auto *frame = new QWidget(parent);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    return frame;
}

} // namespace

MainFrame::MainFrame(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    frame_menu_ = cell_frame(this);
    outer->addWidget(frame_menu_, 0);

    // The margins belong to this inner block, so the menu row above it still reaches the window's
    // edges.
    auto *content = new QWidget(this);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(2, 2, 2, 0);
    rows->setSpacing(2);
    frame_top_ = cell_frame(content);
    frame_middle_ = new Paned_Window(Qt::Horizontal, content);
    frame_bottom_ = cell_frame(content);
    rows->addWidget(frame_top_, 0);
    rows->addWidget(frame_middle_, 1);
    rows->addWidget(frame_bottom_, 0);
    outer->addWidget(content, 1);

    // The order of adding fixes the left-to-right order, and the stretch factors below address the
    // panes by that index.
    middle_1_ = cell_frame(frame_middle_);
    middle_2_ = cell_frame(frame_middle_);
    middle_3_ = cell_frame(frame_middle_);
    frame_middle_->addWidget(middle_1_);
    frame_middle_->addWidget(middle_2_);
    frame_middle_->addWidget(middle_3_);
    // Only the game lists take the width the window gains.
    frame_middle_->setStretchFactor(0, 0);
    frame_middle_->setStretchFactor(1, 1);
    frame_middle_->setStretchFactor(2, 0);
}

// The cast is unchecked: `frame` must be one made by cell_frame, which the splitter is not. A
// second child would share the cell with the first, not replace it.
void MainFrame::fill(QWidget *frame, QWidget *child)
{
    auto *grid = static_cast<QGridLayout *>(frame->layout());
    grid->addWidget(child, 0, 0);
}

} // namespace vexa
