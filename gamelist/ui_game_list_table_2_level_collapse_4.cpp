/*
 * Jumps from the remembered row to the next id that begins with the typed text, downward or
 * upward, without wrapping round at either end. Hidden clones are treated as if they lay directly
 * below their parent, and both directions test rows in that order. When the match is hidden, the
 * parent is opened and the table reloaded, and only then is the final row looked up, jumped to and
 * remembered.
 */
#include "gamelist/ui_game_list_table_2_level_collapse_4.h"

namespace vexa {

template<typename Base>
bool GameList_level_2_collapse_4<Base>::has_hidden_match(int row, const QString &prefix) const
{
    const QString id = this->new_var_list_to_show().at(row);
    for (const QString &child : this->collapse_holder().get_this_item_s_children(id))
        if (child.startsWith(prefix))
            return true;
    return false;
}

template<typename Base> void GameList_level_2_collapse_4<Base>::new_func_quick_jump(const QString &text, bool reverse)
{
    const QString prefix = text.trimmed().toLower();
    const int count = this->new_var_row_numbers();
    if (prefix.isEmpty() || count <= 1)
        return;
    const auto [first, end] = this->new_func_table_get_visible_rows();
    const int current = this->new_var_remember_select_row_number;
    const QStringList &list = this->new_var_list_to_show();
    std::optional<int> found;
    bool hidden = false;
    if (!reverse) {
        // A remembered row outside the visible range is no starting point; the search then begins
        // at the first visible row, which is itself tested.
        int start = (first <= current && current < end) ? current : first;
        start = std::max(start, 0);
        if (start >= count)
            return;
        if (start == current) {
            ++start;
            // The current row's id is skipped, but its hidden clones come before row current + 1,
            // so they are tested first; a hit here keeps the loop below from running.
            if (has_hidden_match(current, prefix)) {
                found = current;
                hidden = true;
            }
        }
        for (int r = start; r < count && !found; ++r) {
            if (list.at(r).startsWith(prefix))
                found = r;
            else if (has_hidden_match(r, prefix))
                found = r, hidden = true;
        }
    } else {
        const int last = std::min(end, count - 1);
        const int start = (first < current && current < last) ? current - 1 : last;
        for (int r = start; r >= 0 && !found; --r) {
            // Going up, a parent's clones are met before the parent itself, so the two tests stand
            // in the opposite order to the forward loop.
            if (has_hidden_match(r, prefix))
                found = r, hidden = true;
            else if (list.at(r).startsWith(prefix))
                found = r;
        }
    }
    if (!found)
        return;
    int row = *found;
    if (hidden) {
        const QString parent = list.at(row);
        // The opened clones fill rows row + 1 to row + n. With row 4 and n 3, the forward search
        // tries 5, 6, 7 and the reverse one 7, 6, 5.
        const int n = this->collapse_holder().children_count(parent);
        this->collapse_holder().insert_item_s_children(row, parent);
        this->new_func_table_reload_the_game_list_not_refresh_table_2_collapse();
        const QStringList &opened = this->new_var_list_to_show();
        std::optional<int> landing;
        if (!reverse) {
            for (int r = row + 1; r <= row + n && !landing; ++r)
                if (opened.at(r).startsWith(prefix))
                    landing = r;
            row = landing.value_or(row + 1);
        } else {
            for (int r = row + n; r >= row + 1 && !landing; --r)
                if (opened.at(r).startsWith(prefix))
                    landing = r;
            row = landing.value_or(row + n);
        }
    }
    const QString id = this->new_var_list_to_show().at(row);
    this->new_func_table_jump_to_row(row, false);
    this->new_func_remember_select_row(id, row);
}

// The method bodies are in this file only, so a further Base needs its own line here and a
// matching extern line in the header.
template class GameList_level_2_collapse_4<GameList_99>;
template class GameList_level_2_collapse_4<GameList_100>;

} // namespace vexa
