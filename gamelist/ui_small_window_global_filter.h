#pragma once

#include "gamelist/ui_small_window_check_boxes.h"

namespace vexa {

// "全局过滤": the kinds of entries no list shows (parents, clones, BIOS
// sets, a driver status, ...). Kept until the program ends.
class Window_For_Gamelist_Filter : public Check_Box_Window
{
    Q_OBJECT
public:
    explicit Window_For_Gamelist_Filter(QWidget *parent = nullptr);

    // Rebuilds the filter and has the shown list built again.
    void new_func_confirm() override;
};

} // namespace vexa
