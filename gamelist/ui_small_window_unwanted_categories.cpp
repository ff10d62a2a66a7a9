/*
 * Supplies the shared slimming dialog with its texts and with the functions that list, name and
 * remove internal categories; the base class does the rest.
 */
#include "gamelist/ui_small_window_unwanted_categories.h"

#include "core/global_static_key_word_translation.h"
#include "core/translation_ui.h"
#include "data/slim_data_set.h"

namespace vexa {

// The warning lines are only marked for translation here, because the base constructor translates
// them itself; the title is passed already translated.
Window_For_Choose_Unwanted_Internal_Index::Window_For_Choose_Unwanted_Internal_Index(QWidget *parent)
    : Slim_Data_Window(translation(QStringLiteral("内置目录瘦身")),
                       {translation_noop(QStringLiteral("选择要删除的项目。")),
                        translation_noop(QStringLiteral("有些项目被删掉的话，列表的过滤功能可能会被影响到一些。")),
                        translation_noop(QStringLiteral("如果有项目被删除，程序修改数据、保存数据后，会关闭。")),
                        translation_noop(QStringLiteral("重新打开程序，查看效果即可。"))},
                       deletable_internal_categories, index_display_name, parent)
{
}

AllData Window_For_Choose_Unwanted_Internal_Index::new_func_slimmed(const AllData &data,
                                                                   const QStringList &checked) const
{
    return data_set_without_categories(data, checked);
}

} // namespace vexa
