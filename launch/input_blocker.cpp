/*
 * Filters the events of the whole application while a blocker lives. eventFilter swallows user
 * input and close requests that come from the window system, unless the receiver belongs to an
 * entry on the list that let_through fills. That list is static, so an entry holds for all nested
 * blockers and outlasts each of them until stop_letting_through is called or its object is
 * destroyed.
 */
#include "launch/input_blocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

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

struct Passage
{
    // Guarded pointers turn null when their object is destroyed, so a forgotten entry matches
    // nothing and is dropped at the next stop_letting_through.
    QPointer<QObject> object;
    QPointer<QObject> handle;
};

QList<Passage> &passages()
{
    static QList<Passage> list;
    return list;
}

} // namespace

void Input_Blocker::let_through(QObject *object, QObject *handle)
{
    passages().append(Passage{object, handle});
}

void Input_Blocker::stop_letting_through(QObject *object)
{
    passages().removeIf([object](const Passage &p) { return !p.object || p.object == object; });
}

bool Input_Blocker::let_through_to(QObject *watched)
{
    for (const Passage &p : passages()) {
        if (!p.object)
            continue;
        // Window-system events reach the native window first, which need not be a child of the
        // object, so the parent walk below could miss it.
        if (watched == p.handle)
            return true;
        for (QObject *o = watched; o; o = o->parent())
            if (o == p.object)
                return true;
    }
    return false;
}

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
    if ((is_user_input(event->type()) || event->type() == QEvent::Close) && !let_through_to(watched)) {
        // Returning true ends the event here, so with nested blockers only the newest, whose
        // filter runs first, counts it.
        ++refused_;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vexa
