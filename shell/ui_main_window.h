#pragma once

class QMainWindow;

namespace vexa::ui_main_window {

// Builds the main window inside the top-level window and shows it.
void main(QMainWindow *root);

} // namespace vexa::ui_main_window
