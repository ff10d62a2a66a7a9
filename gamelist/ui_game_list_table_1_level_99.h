#pragma once

#include "gamelist/ui_game_list_table_1_level_14.h"

namespace vexa {

// The flat game-list table of the machine list: the last step of
// construction, showing and hiding, copying a row, focus, diagnostics.
class GameList_99 : public GameList_14
{
public:
    explicit GameList_99(QWidget *parent = nullptr);
    ~GameList_99() override;

    // Becomes the showing table and the only receiver of the table events.
    void new_func_show_gamelist_again() override;
    // Holds no list any more; the current id and selection stay.
    void new_func_hide_gamelist() override;
    // The text Ctrl+C puts on the clipboard, or no value when the current
    // row is stale or out of view.
    std::optional<QString> new_func_copy_text_of_current_row() const;
    void new_func_copy_current_row();
    // Ctrl+i: the state on the console.
    QString new_func_diagnostics() const;

protected:
    Status_Image new_func_status_image_of(const QString &value) const override;
    bool handle_key(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void new_func_bind_table_events();
    bool is_showing_table() const;
};

} // namespace vexa
