#include "gamelist/ui_game_list_table_1_level.h"

#include "gamelist/ui_game_list_table_1_level_100.h"

namespace vexa {

GameListTable *create_game_list(int, QWidget *parent)
{
    if (global_variable().is_mame())
        return new GameList_99(parent);
    return new GameList_100(parent);
}

} // namespace vexa
