/*
 * Finds the nearest row whose id starts with the typed text, then scrolls to it and makes it
 * current. The search stops at the end of the list it runs towards, and without a match nothing
 * changes.
 */
#include "gamelist/ui_game_list_table_1_level_14.h"

#include "widgets/table_event_payloads.h"

namespace vexa {

void GameList_14::new_func_bindings_receive_virtual_event_quick_jump(QObject *sender, bool reverse)
{
    new_func_quick_jump(payload::text_of(sender, payload::quick_jump), reverse);
}

void GameList_14::new_func_quick_jump(const QString &text, bool reverse)
{
    const QString prefix = text.trimmed().toLower();
    const int count = new_var_row_numbers();
    if (prefix.isEmpty() || count <= 1)
        return;
    const auto [first, end] = new_func_table_get_visible_rows();
    const int current = new_var_remember_select_row_number;
    const QStringList &list = new_var_list_to_show();
    std::optional<int> found;
    if (!reverse) {
        // Starting after the current row lets a repeated jump move on: with rows 10 to 29 in view
        // and row 12 current, the search begins at 13.
        const int start = (first <= current && current < end) ? current + 1 : first;
        for (int r = start; r < count && !found; ++r)
            if (list.at(r).startsWith(prefix))
                found = r;
    } else {
        const int last = std::min(end, count - 1);
        const int start = (first < current && current < last) ? current - 1 : last;
        for (int r = start; r >= 0 && !found; --r)
            if (list.at(r).startsWith(prefix))
                found = r;
    }
    if (!found)
        return;
    const QString id = list.at(*found);
    // Scrolls without a repaint, because remembering the row asks for one.
    new_func_table_jump_to_row(*found, false);
    new_func_remember_select_row(id, *found);
}

} // namespace vexa
