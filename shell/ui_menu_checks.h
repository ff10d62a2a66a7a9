#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace vexa {

// A check entry over a configuration key that holds 0 or 1: read once when
// the menu is built (any other value is replaced by `fallback` in the live
// configuration), written back at once on every change, then `on_change`.
QAction *add_number_check(QMenu *menu, const QString &label, const char *key_name, int fallback,
                          std::function<void(bool)> on_change = {});

} // namespace vexa
