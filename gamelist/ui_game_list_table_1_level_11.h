#pragma once

#include "gamelist/ui_game_list_table_1_level_10.h"

namespace vexa {

// Adds the folder edits of the table menu: the selection added to, or
// removed from, a folder category chosen in a window or the one shown, and
// the four whole-category edits of the shown one (its parents or clones
// removed, the missing clones or parents added).
class GameList_11 : public GameList_10
{
public:
    using GameList_10::GameList_10;

    void new_func_table_pop_up_menu_callback_add_to_chosen_folder() override;
    void new_func_table_pop_up_menu_callback_delete_from_shown_folder() override;
    void new_func_table_pop_up_menu_callback_delete_from_chosen_folder() override;
    void new_func_table_pop_up_menu_callback_shown_folder_edit(Shown_Folder_Edit edit) override;

protected:
    // The shown category changed under the table: outside a search it is
    // fetched again; during one, the removed ids leave the search list and
    // the category is fetched again when the search ends.
    void new_func_after_shown_folder_edit(const QSet<QString> &removed);
};

} // namespace vexa
