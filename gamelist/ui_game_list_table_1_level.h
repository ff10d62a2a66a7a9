#pragma once

#include "gamelist/game_list_table_interface.h"

class QWidget;

namespace vexa {

// The game-list table of the running list kind (GameList_99 for the machine
// list, GameList_100 for the software lists) in form `level`: 1 flat, 2
// two-level, 3 collapsible; any other level is flat. The table is a child
// of `parent`; the caller then feeds data and columns.
GameListTable *create_game_list(int level, QWidget *parent);

} // namespace vexa
