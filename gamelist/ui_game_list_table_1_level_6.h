#pragma once

#include "gamelist/ui_game_list_table_1_level_5.h"
#include "widgets/wheel_steps.h"

namespace vexa {

// Adds scrolling by wheel and keys (3 rows a wheel notch, a page less one row
// for Prior and Next, Home, End) and moving the current row with Up and
// Down, which keeps it in the middle of the view.
class GameList_6 : public GameList_5
{
public:
    using GameList_5::GameList_5;

    static constexpr int wheel_rows = 3;

    void new_func_wheel_up(int rows = wheel_rows);
    void new_func_wheel_down(int rows = wheel_rows);
    void new_func_key_prior();
    void new_func_key_next();
    void new_func_key_home();
    void new_func_key_end();
    void new_func_key_up();
    void new_func_key_down();

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool handle_key(QKeyEvent *event) override;
    // A page in pixels: the view's height, less a row when it holds more
    // than two rows.
    int page_height() const;

private:
    Wheel_Steps wheel_;
};

} // namespace vexa
