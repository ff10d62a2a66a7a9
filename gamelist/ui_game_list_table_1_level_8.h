#pragma once

#include "gamelist/ui_game_list_table_1_level_7.h"

namespace vexa {

// Adds the toolbar's search events (plain, regular expression, clear) and
// finding an id.
class GameList_8 : public GameList_7
{
public:
    using GameList_7::GameList_7;

    // <<GameListSearch>> / <<GameListSearchRegular>>, the sender's search
    // text. An expression that does not compile changes nothing; its error
    // goes to the status bar as a short message (<<ShortTimeInfo>>).
    void new_func_bindings_receive_virtual_event_search(QObject *sender, bool regular);
    void new_func_search(const QString &text, bool regular);
    // <<GameListSearchClear>>.
    void new_func_search_clear();
    std::optional<TableSearch> current_search() const override;
    void repeat_search(const TableSearch &search) override { new_func_search(search.text, search.regular); }
    // <<FindItemById>>, the sender's id.
    void new_func_bindings_receive_virtual_event_find(QObject *sender);
    virtual void new_func_find_item_by_id(const QString &id);

protected:
    // Forget the shown category and ask the index panel for it again; its
    // answer rebuilds the base list from the edited category.
    void new_func_request_index_again();
    void new_func_post_short_time_info(const QString &text);

private:
    // The last search that was shown; it is the current one while the
    // model is in search mode.
    TableSearch last_search_;
};

} // namespace vexa
