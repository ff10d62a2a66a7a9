#pragma once

#include "gamelist/ui_small_window_slim_data.h"

namespace vexa {

// "内置目录瘦身": internal categories the user never wants, deleted from
// the data set for good.
class Window_For_Choose_Unwanted_Internal_Index : public Slim_Data_Window
{
    Q_OBJECT
public:
    explicit Window_For_Choose_Unwanted_Internal_Index(QWidget *parent = nullptr);

protected:
    AllData new_func_slimmed(const AllData &data, const QStringList &checked) const override;
};

} // namespace vexa
