#include "gamelist/add_game_list.h"

namespace vexa {

// The table module replaces this body with the construction of its three
// forms; until then the program runs without a game list.
GameListTable *add_game_list(int, QWidget *)
{
    return nullptr;
}

} // namespace vexa
