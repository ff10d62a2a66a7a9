#include "widgets/busy_bar.h"

#include <QEvent>

namespace vexa {

Busy_Bar::Busy_Bar(QWidget *window) : QProgressBar(window), window_(window)
{
    setObjectName(QStringLiteral("busy_bar"));
    // Minimum and maximum both 0: the bar shows activity, not progress.
    setRange(0, 0);
    setTextVisible(false);
    place();
    window->installEventFilter(this);
    show();
    raise();
    grabMouse();
    grabKeyboard();
}

Busy_Bar::~Busy_Bar()
{
    releaseKeyboard();
    releaseMouse();
    if (window_)
        window_->removeEventFilter(this);
}

void Busy_Bar::place()
{
    if (!window_)
        return;
    const int height = sizeHint().height();
    setGeometry(0, window_->height() - height, window_->width(), height);
}

bool Busy_Bar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Resize)
        place();
    return QProgressBar::eventFilter(watched, event);
}

} // namespace vexa
