#pragma once

#include <functional>

class QMainWindow;
class QWidget;

namespace vexa {
class GameListTable;
}

namespace vexa::ui_main_window {

// Creates one table form: level 1 flat, 2 two-level, 3 collapsible.
using GameListFactory = std::function<GameListTable *(int level, QWidget *parent)>;

// Builds the main window inside the top-level window, restores the stored
// window state, chooses the stored category and shows the window. The
// tables come from add_game_list.
void main(QMainWindow *root);

// The same with another source of tables.
void main(QMainWindow *root, const GameListFactory &make_table);

} // namespace vexa::ui_main_window
