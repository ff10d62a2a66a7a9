#include "launch/input_blocker.h"

#include <QCoreApplication>
#include <QEvent>

namespace vexa {

namespace {

bool is_user_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

Input_Blocker::Input_Blocker()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

Input_Blocker::~Input_Blocker()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool Input_Blocker::eventFilter(QObject *watched, QEvent *event)
{
    // Only what comes from the window system: the program's own close()
    // calls and synthesised events still work.
    if (!event->spontaneous())
        return QObject::eventFilter(watched, event);
    if (is_user_input(event->type()) || event->type() == QEvent::Close) {
        ++refused_;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vexa
