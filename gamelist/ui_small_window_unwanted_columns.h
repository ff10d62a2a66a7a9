#pragma once

#include "gamelist/ui_small_window_slim_data.h"

namespace vexa {

// "列表瘦身，删除不需要的列": columns the user never wants, deleted from
// the data set for good.
class Window_For_Choose_Unwanted_Game_List_Column : public Slim_Data_Window
{
    Q_OBJECT
public:
    explicit Window_For_Choose_Unwanted_Game_List_Column(QWidget *parent = nullptr);

protected:
    AllData new_func_slimmed(const AllData &data, const QStringList &checked) const override;
};

} // namespace vexa
