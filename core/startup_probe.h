#pragma once

#include <functional>

namespace vexa::startup_probe {

// Named points on the way from process start to the first list on screen.
// The programs pass them without a listener; a measuring harness listens to
// time each stretch of start-up in the real sequence.
using Listener = std::function<void(const char *step)>;

void set_listener(Listener listener);
void mark(const char *step);

} // namespace vexa::startup_probe
