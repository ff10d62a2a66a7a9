#pragma once

#include "gamelist/ui_game_list_table_1_level_9.h"

namespace vexa {

// Adds multi-select: while the mode is on, Ctrl-click toggles a row, Shift-
// click selects the range from the current row, Ctrl+A selects the whole
// list. The current id stays the anchor throughout.
class GameList_10 : public GameList_9
{
public:
    using GameList_9::GameList_9;

    void new_func_multi_select_mode_bind(bool on) override;
    void new_func_multi_select_mode_unbind() { new_func_multi_select_mode_bind(false); }
    bool new_var_tk_gamelist_multi_select_mode() const override { return multi_select_mode_; }

    virtual void new_func_multi_select_toggle(const QString &id);
    virtual void new_func_multi_select_range(int row, const QString &id);
    virtual void new_func_multi_select_all();

protected:
    void new_func_row_click(int row, const QString &id, Qt::KeyboardModifiers modifiers) override;
    bool new_func_multi_select_active() const override { return multi_select_mode_; }
    bool handle_key(QKeyEvent *event) override;

private:
    bool multi_select_mode_ = false;
};

} // namespace vexa
