#pragma once

#include <QString>

class QMessageBox;

namespace vexa {

// The error box titled "stderr" that shows why an emulator failed or could
// not be started. It stays above the main window without blocking it, and
// the call returns at once; the box goes away when the user closes it.
// Very long output shows its last lines, with the whole text behind the
// box's details button.
QMessageBox *show_stderr_box(const QString &text);

} // namespace vexa
