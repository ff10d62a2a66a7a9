/*
 * Keeps one process-wide listener and calls it with each step given to mark; without one, mark
 * does nothing.
 */
#include "core/startup_probe.h"

namespace vexa::startup_probe {

namespace {
Listener &listener()
{
    static Listener instance;
    return instance;
}
} // namespace

void set_listener(Listener l)
{
    listener() = std::move(l);
}

void mark(const char *step)
{
    if (const Listener &l = listener())
        l(step);
}

} // namespace vexa::startup_probe
