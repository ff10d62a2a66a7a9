#include "widgets/ui_secondary_window.h"

#include "core/global_variable.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>

namespace vexa::secondary_window {

namespace {

// Ends the wait when the window is hidden by a close (not when the desktop
// minimises it, which also sends a hide event, a spontaneous one).
class Close_Watcher : public QObject
{
public:
    explicit Close_Watcher(QEventLoop *loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            loop_->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop *loop_;
};

} // namespace

QWidget *owner()
{
    return global_variable().root_window.data();
}

void set_up(QDialog *window)
{
    // A dialog owned by the main window stays above it; without an owner
    // (no main window yet) it is asked to stay on top instead.
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint;
    if (!window->parentWidget())
        flags |= Qt::WindowStaysOnTopHint;
    window->setWindowFlags(flags);
    window->setSizeGripEnabled(true);
    window->resize(400, 300);
}

void show_and_wait(QWidget *window)
{
    if (!window)
        return;
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::NonModal);
    QEventLoop loop;
    Close_Watcher watcher(&loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    bring_back(window);
    // A window closed while it was being shown (by a handler of its own
    // show) needs no wait. The program's end quits this loop too.
    if (window->isVisible())
        loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
}

void bring_back(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

QLabel *empty_line(QWidget *parent)
{
    return new QLabel(QStringLiteral(" "), parent);
}

QLabel *text_line(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace vexa::secondary_window
