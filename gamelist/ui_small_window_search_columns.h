#pragma once

#include "gamelist/ui_small_window_check_boxes.h"

namespace vexa {

// "搜索范围": which columns the table's search looks in, and whether it
// ignores case. Kept until the program ends.
class Window_For_Gamelist_Set_Search_Columns : public Check_Box_Window
{
    Q_OBJECT
public:
    explicit Window_For_Gamelist_Set_Search_Columns(QWidget *parent = nullptr);

    // Refuses (with a warning) when no column is checked.
    void new_func_confirm() override;
    QCheckBox *ignore_case_box() const { return ignore_case_; }

private:
    QCheckBox *ignore_case_ = nullptr;
};

} // namespace vexa
