/*
 * Chooses among six table classes: the level gives the form and global_variable().is_mame() the
 * list kind, read once per call, so an existing table does not follow a later change of kind.
 */
#include "gamelist/ui_game_list_table_1_level.h"

#include "gamelist/ui_game_list_table_2_level_collapse_4.h"

namespace vexa {

GameListTable *create_game_list(int level, QWidget *parent)
{
    const bool mame = global_variable().is_mame();
    // The cast gives both branches, unrelated pointer types, a common one.
    if (level == 2)
        return mame ? static_cast<GameListTable *>(new GameList_level_2<GameList_99>(parent))
                    : new GameList_level_2<GameList_100>(parent);
    if (level == 3)
        return mame ? static_cast<GameListTable *>(new GameList_level_2_collapse_4<GameList_99>(parent))
                    : new GameList_level_2_collapse_4<GameList_100>(parent);
    if (mame)
        return new GameList_99(parent);
    return new GameList_100(parent);
}

} // namespace vexa
