/*
 * Handlers are stored per event name in slots whose kind is fixed by the first registration. The
 * public bind functions differ only in the kind they hand to the private bind, and post looks the
 * slot up and calls the handlers whose owners still live. A slot outlasts its owners, so its kind
 * stays fixed until clear().
 */
#include "widgets/event_bus.h"

#include <QObject>

#include <cstdio>

namespace vexa {

bool EventBus::bind(const QString &event, Kind kind, QObject *owner, Handler handler)
{
    auto it = bindings_.find(event);
    if (it == bindings_.end()) {
        it = bindings_.insert(event, Slot{kind, {}});
    } else if (it->kind != kind) {
        std::fprintf(stderr, "event %s is already bound in another way\n", qPrintable(event));
        return false;
    }
    // Clearing comes after the kind check, so a refused registration leaves the current handler in
    // place.
    if (kind == Kind::Exclusive)
        it->bindings.clear();
    it->bindings.append({owner, std::move(handler)});
    return true;
}

bool EventBus::bind_main_window(const QString &event, QObject *main_window, Handler handler)
{
    return bind(event, Kind::MainWindow, main_window, std::move(handler));
}

bool EventBus::bind_shared(const QString &event, QObject *owner, Handler handler)
{
    return bind(event, Kind::Shared, owner, std::move(handler));
}

bool EventBus::bind_exclusive(const QString &event, QObject *owner, Handler handler)
{
    return bind(event, Kind::Exclusive, owner, std::move(handler));
}

namespace {
bool is_within(QObject *object, QObject *ancestor)
{
    // A null sender is within nothing, so it reaches no main-window handler.
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}
} // namespace

void EventBus::post(const QString &event, QObject *sender)
{
    const auto it = bindings_.constFind(event);
    if (it == bindings_.constEnd())
        return;
    // A copy, so handlers may register, replace or post while we deliver.
    const Slot slot = it.value();
    for (const Binding &binding : slot.bindings) {
        // Checked at delivery: an owner destroyed by an earlier handler of this same post is
        // skipped too.
        if (binding.owner.isNull())
            continue;
        if (slot.kind == Kind::MainWindow && !is_within(sender, binding.owner))
            continue;
        binding.handler(sender);
    }
}

bool EventBus::has_receiver(const QString &event) const
{
    const auto it = bindings_.constFind(event);
    if (it == bindings_.constEnd())
        return false;
    // The sender is not considered: a main-window event can count as received here though a post
    // from outside that window runs nothing.
    for (const Binding &binding : it->bindings)
        if (!binding.owner.isNull())
            return true;
    return false;
}

EventBus &event_bus()
{
    static EventBus bus;
    return bus;
}

} // namespace vexa
