#pragma once

#include "gamelist/ui_game_list_table_2_level_collapse_2.h"

namespace vexa {

// Adds the selection of hidden clones: Ctrl+A takes every id of the list,
// a Ctrl-click on a closed parent takes or drops its hidden clones with it,
// and a Shift-click range takes the hidden clones of the closed parents in
// it. Also the export of the current list, which holds the hidden clones.
template<typename Base>
class GameList_level_2_collapse_3 : public GameList_level_2_collapse_2<Base>
{
public:
    using GameList_level_2_collapse_2<Base>::GameList_level_2_collapse_2;

    void new_func_multi_select_toggle(const QString &id) override;
    void new_func_multi_select_range(int row, const QString &id) override;
    void new_func_multi_select_all() override;

    // What the table menu's exports of the current list write here: every
    // id of the list, hidden clones included, in id order, in UTF-8
    // without a byte-order mark (the flat and two-level tables write the
    // shown rows with the mark).
    QStringList new_func_ids_for_export_of_current_list() const;
    static constexpr bool export_of_current_list_has_byte_order_mark = false;
    void new_func_table_pop_up_menu_callback_export_current_list(bool with_cells) override;
};

extern template class GameList_level_2_collapse_3<GameList_99>;
extern template class GameList_level_2_collapse_3<GameList_100>;

} // namespace vexa
