#include "gamelist/ui_game_list_table_1_level_12.h"

#include <QKeyEvent>

namespace vexa {

void GameList_12::new_func_key_digit(int digit, bool ctrl, bool alt)
{
    if (!new_func_current_row_checked())
        return;
    new_func_start_game(*new_var_remember_select_row_id_, digit, !ctrl, alt);
}

bool GameList_12::handle_key(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift turns a digit into another character on most layouts; only
    // Ctrl and Alt (and the keypad) combine with digits here.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & (Qt::ShiftModifier | Qt::MetaModifier))) {
        new_func_key_digit(key - Qt::Key_0, modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier);
        return true;
    }
    return GameList_11::handle_key(event);
}

} // namespace vexa
