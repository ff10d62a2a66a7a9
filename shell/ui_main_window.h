#pragma once

#include <QList>

#include <functional>

class QMainWindow;
class QWidget;

namespace vexa {
class Extra;
class GameIndex;
class GameListTable;
class MainFrame;
class StatesBar;
}

namespace vexa::ui_main_window {

// Creates one table form: level 1 flat, 2 two-level, 3 collapsible.
using GameListFactory = std::function<GameListTable *(int level, QWidget *parent)>;
// Gives a table made by the factory what it needs of the data set.
using GameListFeed = std::function<void(GameListTable *)>;

// The parts of the main window that need nothing of the data set, made
// before it is there.
struct Frame
{
    MainFrame *frame = nullptr;
    GameIndex *index = nullptr;
    QList<GameListTable *> tables;
    Extra *extra = nullptr;
    StatesBar *states = nullptr;
};

// Builds the main window inside the top-level window, restores the stored
// window state, chooses the stored category and shows the window. The
// tables come from add_game_list.
void main(QMainWindow *root);

// The same with another source of tables, which are given their data by
// the factory itself.
void main(QMainWindow *root, const GameListFactory &make_table);

// The same in two halves: `build` makes the widgets, in the order of the
// whole assembly (menus, toolbar, index panel, tables, extra panel, status
// bar), and binds the window's events and keys, all without the data set;
// `fill` needs the installed data set: the folder files, the title, the
// index's rows, the tables' data and column settings, the totals, then
// shows the window and restores its state. `feed` (when set) is applied to
// each table first.
Frame build(QMainWindow *root, const GameListFactory &make_table);
void fill(QMainWindow *root, const Frame &made, const GameListFeed &feed);

} // namespace vexa::ui_main_window
