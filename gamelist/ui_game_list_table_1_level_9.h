#pragma once

#include "gamelist/ui_game_list_table_1_level_8.h"

namespace vexa {

// Adds starting a game: double click on a row, Return on the current row
// (with Ctrl: without hiding the front end).
class GameList_9 : public GameList_8
{
public:
    using GameList_8::GameList_8;

    // Fills the launch request and posts <<StartGame>>.
    void new_func_start_game(const QString &id, int emu_number = -1, bool hide = true, bool alt = false);
    // The current row when it is in range and still shows the current id.
    std::optional<int> new_func_current_row_checked() const;
    void new_func_key_return(bool hide);

protected:
    void new_func_row_double_click(int row, const QString &id, Qt::KeyboardModifiers modifiers) override;
    bool handle_key(QKeyEvent *event) override;
};

} // namespace vexa
