#pragma once

#include "gamelist/game_list_table_interface.h"

class QWidget;

namespace vexa {

// The game-list table of the running list kind: GameList_99 for the
// machine list, GameList_100 for the software lists. Levels 2 (grouped) and
// 3 (collapsible) give the flat table until their own forms exist. The
// table is a child of `parent`; the caller then feeds data and columns.
GameListTable *create_game_list(int level, QWidget *parent);

} // namespace vexa
