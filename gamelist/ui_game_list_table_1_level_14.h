#pragma once

#include "gamelist/ui_game_list_table_1_level_13.h"

namespace vexa {

// Adds the quick jump: the next (or previous) row whose id begins with the
// typed prefix, searched from the current row when it is in view, else from
// the view's edge. No wrap-around.
class GameList_14 : public GameList_13
{
public:
    using GameList_13::GameList_13;

    void new_func_bindings_receive_virtual_event_quick_jump(QObject *sender, bool reverse);
    virtual void new_func_quick_jump(const QString &text, bool reverse);
};

} // namespace vexa
