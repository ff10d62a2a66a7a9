#pragma once

#include "gamelist/ui_game_list_table_2_level_collapse_3.h"

namespace vexa {

// Adds the quick jump into hidden clones: a closed parent whose clone
// begins with the typed prefix counts as a match; the jump opens it and
// lands on that clone.
template<typename Base>
class GameList_level_2_collapse_4 : public GameList_level_2_collapse_3<Base>
{
public:
    using GameList_level_2_collapse_3<Base>::GameList_level_2_collapse_3;

    void new_func_quick_jump(const QString &text, bool reverse) override;

private:
    // The row holds a closed parent with a hidden clone that begins with
    // the prefix.
    bool has_hidden_match(int row, const QString &prefix) const;
};

extern template class GameList_level_2_collapse_4<GameList_99>;
extern template class GameList_level_2_collapse_4<GameList_100>;

} // namespace vexa
