#pragma once

#include "gamelist/ui_game_list_table_2_level_collapse.h"

namespace vexa {

// Adds Right and Left on the current row: open and close a parent.
template<typename Base>
class GameList_level_2_collapse_2 : public GameList_level_2_collapse<Base>
{
public:
    using GameList_level_2_collapse<Base>::GameList_level_2_collapse;

    void new_func_key_right() { new_func_key_open_or_close(true); }
    void new_func_key_left() { new_func_key_open_or_close(false); }

protected:
    bool handle_key(QKeyEvent *event) override;

private:
    void new_func_key_open_or_close(bool open);
};

extern template class GameList_level_2_collapse_2<GameList_99>;
extern template class GameList_level_2_collapse_2<GameList_100>;

} // namespace vexa
