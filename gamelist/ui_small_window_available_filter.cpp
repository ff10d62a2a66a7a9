/*
 * Offers one box per category key of the loaded data set, checked when the key is already in the
 * stored filter. Confirming merges the box states into that filter, then derives the set of ids
 * from it and asks for the list again. Without a data set there are no boxes.
 */
#include "gamelist/ui_small_window_available_filter.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "data/list_filters.h"
#include "gamelist/ui_small_windows.h"

namespace vexa {

Window_For_Gamelist_Available_Filter::Window_For_Gamelist_Available_Filter(QWidget *parent)
    : Check_Box_Window(translation(QStringLiteral("拥有列表过滤")), parent)
{
    const GlobalVariable &gv = global_variable();
    const QStringList filter = gv.user_configure_data.items(QStringLiteral("filter"));
    add_box_list();
    if (gv.all_data)
        for (const QString &key : available_filter_offered_keys(*gv.all_data))
            add_box(key, key, filter.contains(key));
    add_confirm_button(translation(QStringLiteral("确认")));
}

void Window_For_Gamelist_Available_Filter::new_func_confirm()
{
    GlobalVariable &gv = global_variable();
    ConfigRecord &config = gv.user_configure_data;
    // The states include the unchecked boxes too, so a key can leave the filter as well as enter
    // it.
    const QStringList filter =
        available_filter_after(config.items(QStringLiteral("filter")), box_states());
    config.set(QStringLiteral("filter"), ConfigValue::list(filter));
    if (gv.all_data)
        gv.available_filter_set = available_filter_set(filter, *gv.all_data);
    // Comes last, since the request should find the new filter and set in place.
    small_windows::request_for_index_info(true);
    close();
}

} // namespace vexa
