/*
 * Supplies the shared slimming dialog with its texts and with the functions that list, name and
 * remove columns; asking, saving and exiting are left to the base class.
 */
#include "gamelist/ui_small_window_unwanted_columns.h"

#include "core/global_static_key_word_translation.h"
#include "core/translation_ui.h"
#include "data/slim_data_set.h"

namespace vexa {

Window_For_Choose_Unwanted_Game_List_Column::Window_For_Choose_Unwanted_Game_List_Column(QWidget *parent)
    : Slim_Data_Window(translation(QStringLiteral("列表瘦身，删除不需要的列")),
                       {translation_noop(QStringLiteral("选择要删除的列。")),
                        translation_noop(QStringLiteral("有些列被删掉的话，搜索功能的整体搜索范围会被影响到。")),
                        translation_noop(QStringLiteral("MAME的模拟状态一列，SL的支持一列，影响到图标颜色。")),
                        translation_noop(QStringLiteral("全部都删除的话，没有意义。程序也会出错。")),
                        translation_noop(QStringLiteral("如果有项目被删除，程序修改数据、保存数据后，会关闭。")),
                        translation_noop(QStringLiteral("重新打开程序，查看效果即可。"))},
                       deletable_columns, column_display_name, parent)
{
}

// The checked keys come from the boxes, so they are among those deletable_columns returned. The
// result is a separate data set, and the one passed in is const.
AllData Window_For_Choose_Unwanted_Game_List_Column::new_func_slimmed(const AllData &data,
                                                                     const QStringList &checked) const
{
    return data_set_without_columns(data, checked);
}

} // namespace vexa
