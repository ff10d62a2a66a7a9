#pragma once

#include "gamelist/ui_game_list_table_1_level_11.h"

namespace vexa {

// Adds the digit keys: start the current game with emulator command file
// 0 to 9; Ctrl keeps the front end shown, Alt takes the per-source file.
class GameList_12 : public GameList_11
{
public:
    using GameList_11::GameList_11;

    void new_func_key_digit(int digit, bool ctrl, bool alt);

protected:
    bool handle_key(QKeyEvent *event) override;
};

} // namespace vexa
