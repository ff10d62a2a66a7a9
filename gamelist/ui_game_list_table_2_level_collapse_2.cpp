/*
 * Lets the Right and Left keys open and close the current parent by the same route as a click on
 * its sign.
 */
#include "gamelist/ui_game_list_table_2_level_collapse_2.h"

#include <QKeyEvent>

namespace vexa {

template<typename Base> void GameList_level_2_collapse_2<Base>::new_func_key_open_or_close(bool open)
{
    if (this->new_var_row_numbers() == 0 || !this->new_var_remember_select_row_id_)
        return;
    const std::optional<int> row = this->new_func_current_row_checked();
    // This is a copy, because new_func_open_or_close remembers the row again and so may write to
    // the member the id comes from.
    const QString id = *this->new_var_remember_select_row_id_;
    if (!row || !this->collapse_holder().has_children(id))
        return;
    // Right opens only a closed parent, Left closes only an open one.
    if (this->collapse_holder().is_opened(id) == open)
        return;
    this->new_func_open_or_close(*row, id, open);
}

template<typename Base> bool GameList_level_2_collapse_2<Base>::handle_key(QKeyEvent *event)
{
    // Qt can report arrow keys with the keypad modifier, as it does on macOS, so that one is
    // accepted as well.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Right) {
            new_func_key_right();
            // The key is used up even when there is nothing to open.
            return true;
        }
        if (event->key() == Qt::Key_Left) {
            new_func_key_left();
            return true;
        }
    }
    return GameList_level_2_collapse<Base>::handle_key(event);
}

template class GameList_level_2_collapse_2<GameList_99>;
template class GameList_level_2_collapse_2<GameList_100>;

} // namespace vexa
