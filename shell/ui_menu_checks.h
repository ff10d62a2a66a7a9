#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace vexa {

// A check entry over a configuration switch that holds 0 or 1: read once
// when the menu is built (start-up has already given any other value the
// switch's fallback, switch_fallback; the live value is mended the same way
// here), written back at once on every change, then `on_change`.
QAction *add_number_check(QMenu *menu, const QString &label, const char *key_name,
                          std::function<void(bool)> on_change = {});

} // namespace vexa
