#pragma once

#include "gamelist/ui_small_window_check_boxes.h"

namespace vexa {

// "拥有列表过滤" (machine list only): the categories the available list
// leaves out. Stored in the configuration key `filter`.
class Window_For_Gamelist_Available_Filter : public Check_Box_Window
{
    Q_OBJECT
public:
    explicit Window_For_Gamelist_Available_Filter(QWidget *parent = nullptr);

    // Updates `filter` and the ids it leaves out, then shows the available
    // list again.
    void new_func_confirm() override;
};

} // namespace vexa
