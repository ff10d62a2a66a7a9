#include "widgets/ui__scrollable_frame_in_cavans.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace vexa {

namespace {
constexpr int scroll_unit_pixels = 20;
}

Scrollable_Frame_Container::Scrollable_Frame_Container(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll range follows the inner frame's size as it is filled.
    area_->setWidgetResizable(true);
    inner_ = new QWidget;
    inner_->setObjectName(QStringLiteral("new_ui_scrollable_frame"));
    area_->setWidget(inner_);
    area_->verticalScrollBar()->setSingleStep(scroll_unit_pixels);
    area_->horizontalScrollBar()->setSingleStep(scroll_unit_pixels);
    area_->viewport()->installEventFilter(this);
    layout->addWidget(area_);
}

void Scrollable_Frame_Container::new_func_last()
{
    for (QWidget *child : inner_->findChildren<QWidget *>())
        child->installEventFilter(this);
    inner_->installEventFilter(this);
}

int Scrollable_Frame_Container::new_func_return_width() const
{
    const int contents = qMax(inner_->sizeHint().width(), inner_->minimumSizeHint().width());
    return contents + area_->verticalScrollBar()->sizeHint().width();
}

void Scrollable_Frame_Container::scroll_units(int units)
{
    // The scrollbar keeps the view inside the contents, so a step past the
    // top or the bottom leaves it where it is.
    QScrollBar *bar = area_->verticalScrollBar();
    bar->setValue(bar->value() + units * bar->singleStep());
}

bool Scrollable_Frame_Container::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        // A unit per notch; the small deltas of touchpads add up to it.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta != 0) {
            if (const int units = wheel_.rows(delta, 1))
                scroll_units(-units);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vexa
