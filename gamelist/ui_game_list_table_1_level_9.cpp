/*
 * Turns a double click or Return into a launch. Both paths end in new_func_start_game, which fills
 * the launch request before it posts the event, so a receiver finds the request complete.
 */
#include "gamelist/ui_game_list_table_1_level_9.h"

#include "widgets/event_bus.h"

#include <QKeyEvent>

namespace vexa {

void GameList_9::new_func_start_game(const QString &id, int emu_number, bool hide, bool alt)
{
    new_func_set_info_of_StartGame(id, emu_number, {}, hide, alt);
    event_bus().post(QString::fromLatin1(events::StartGame), this);
}

std::optional<int> GameList_9::new_func_current_row_checked() const
{
    const int row = new_var_remember_select_row_number;
    // The remembered row can outlive the list it came from, so its range is tested first and then
    // the id it shows; row -1 never reaches the lookup.
    if (new_var_row_numbers() == 0 || !new_var_remember_select_row_id_ || row < 0 || row >= new_var_row_numbers())
        return std::nullopt;
    if (new_func_table_get_id_from_row_number(row) != *new_var_remember_select_row_id_)
        return std::nullopt;
    return row;
}

void GameList_9::new_func_key_return(bool hide)
{
    // A checked row implies a remembered id, so the dereference needs no test of its own.
    if (new_func_current_row_checked())
        new_func_start_game(*new_var_remember_select_row_id_, -1, hide);
}

void GameList_9::new_func_row_double_click(int, const QString &id, Qt::KeyboardModifiers modifiers)
{
    new_func_start_game(id, -1, !(modifiers & Qt::ControlModifier));
}

bool GameList_9::handle_key(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        new_func_key_return(!(event->modifiers() & Qt::ControlModifier));
        return true;
    }
    return GameList_8::handle_key(event);
}

} // namespace vexa
