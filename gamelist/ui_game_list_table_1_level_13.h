#pragma once

#include "gamelist/ui_game_list_table_1_level_12.h"

namespace vexa {

// Adds the quick edits of the folder category marked in the index panel:
// Insert adds the selected ids to it, Delete removes them (and the shown
// list follows when it is that category).
class GameList_13 : public GameList_12
{
public:
    using GameList_12::GameList_12;

    void new_func_key_insert();
    void new_func_key_delete();

    // The marked category as a chosen-index payload [kind, file, section?],
    // or no value when nothing is marked.
    static std::optional<QStringList> new_func_marked_category();

protected:
    bool handle_key(QKeyEvent *event) override;

private:
    // The selected ids in a fixed order, so edits write the same file twice.
    QStringList selected_ids_sorted() const;
};

} // namespace vexa
