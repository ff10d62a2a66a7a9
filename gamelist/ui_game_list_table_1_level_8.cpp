/*
 * Runs searches and id lookups on the table and keeps the last successful search for repeating. A
 * search changes the lists in the data holder, sets its search flag and reloads the table;
 * clearing drops the flag and shows the list without it. If the current category was edited, both
 * ask for the index again. Messages and requests go out through the event bus.
 */
#include "gamelist/ui_game_list_table_1_level_8.h"

#include "widgets/event_bus.h"
#include "widgets/table_event_payloads.h"

namespace vexa {

void GameList_8::new_func_request_index_again()
{
    new_var_remember_last_index_data.reset();
    event_bus().post(QString::fromLatin1(events::RequestForIndexInfo), this);
}

void GameList_8::new_func_post_short_time_info(const QString &text)
{
    // Stored before posting, because the event itself carries no text.
    global_variable().short_time_info = text;
    event_bus().post(QString::fromLatin1(events::ShortTimeInfo), this);
}

void GameList_8::new_func_bindings_receive_virtual_event_search(QObject *sender, bool regular)
{
    new_func_search(payload::text_of(sender, payload::search), regular);
}

void GameList_8::new_func_search(const QString &text, bool regular)
{
    if (new_var_flag_current_index_be_edited)
        new_func_request_index_again();
    Data_Holder_3 &holder = *new_var_data_holder_;
    if (holder.is_current_list_empty())
        return;
    // A new search ends the showing of the last one's error.
    GlobalVariable &gv = global_variable();
    if (!gv.search_error.isEmpty()) {
        gv.search_error.clear();
        new_func_post_short_time_info(QString());
    }
    if (regular) {
        // The model leaves lists and mode alone when the expression is bad;
        // the error stays shown until the search text changes.
        const QString error = holder.generate_new_list_by_search_regular(text);
        // Returning here keeps last_search_, the search flag and the selected row from before, so
        // the table still matches its state.
        if (!error.isEmpty()) {
            gv.search_error = error;
            new_func_post_short_time_info(error);
            return;
        }
    } else {
        holder.generate_new_list_by_search(text);
    }
    last_search_ = {text, regular};
    holder.set_the_flag_search(true);
    // Row numbers belong to the old list, so the remembered one is dropped before the reload.
    new_var_remember_select_row_number = -1;
    new_func_table_reload_the_game_list(true);
}

void GameList_8::new_func_search_clear()
{
    new_var_data_holder_->set_the_flag_search(false);
    new_var_remember_select_row_number = -1;
    if (new_var_flag_current_index_be_edited)
        new_func_request_index_again();
    else
        new_func_table_reload_the_game_list(true);
}

std::optional<TableSearch> GameList_8::current_search() const
{
    // last_search_ keeps its text after a clear, so the flag decides whether it counts.
    if (!new_var_data_holder_->get_the_flag_search())
        return std::nullopt;
    return last_search_;
}

void GameList_8::new_func_bindings_receive_virtual_event_find(QObject *sender)
{
    new_func_find_item_by_id(payload::text_of(sender, payload::find_item_by_id));
}

void GameList_8::new_func_find_item_by_id(const QString &id)
{
    if (id.isEmpty())
        return;
    // The current row is tried first, within range, so an id that is already selected stays on its
    // row without a lookup.
    const int current = new_var_remember_select_row_number;
    std::optional<int> row;
    if (current >= 0 && current < new_var_row_numbers() && new_func_table_get_id_from_row_number(current) == id)
        row = current;
    else
        row = new_func_table_find_item(id);
    if (!row)
        return;
    new_func_table_jump_to_row(*row, false);
    new_func_remember_select_row(id, *row);
}

} // namespace vexa
