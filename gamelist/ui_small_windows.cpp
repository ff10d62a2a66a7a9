/*
 * Menu commands of the game list. The commands that open a dialog share one template, which builds
 * the window and waits for it. The two others work on the table found in global_variable():
 * deletion hands the ids of its list to the data layer and acts on the outcome, while a rebuild
 * makes the table drop its category before an event asks the index panel to send one again. That
 * order matters, because the table has to see the returning category as new.
 */
#include "gamelist/ui_small_windows.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "data/delete_rows.h"
#include "data/index_queries.h"
#include "gamelist/game_list_table_interface.h"
#include "gamelist/ui_small_window_available_filter.h"
#include "gamelist/ui_small_window_column_groups.h"
#include "gamelist/ui_small_window_global_filter.h"
#include "gamelist/ui_small_window_search_columns.h"
#include "gamelist/ui_small_window_unwanted_categories.h"
#include "gamelist/ui_small_window_unwanted_columns.h"
#include "listmodel/data_holder_1.h"
#include "listmodel/data_holder_3.h"
#include "widgets/event_bus.h"
#include "widgets/ui_message_box.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>

namespace vexa::small_windows {

namespace {

template<typename Window> void open_and_wait()
{
    // The window belongs to this scope, so it stays alive through the whole wait below and its
    // holder ends when the command returns.
    secondary_window::Owned<Window> window(secondary_window::owner());
    secondary_window::show_and_wait(window.get());
}

} // namespace

void window_for_gamelist_set_search_columns()
{
    open_and_wait<Window_For_Gamelist_Set_Search_Columns>();
}

void window_for_gamelist_filter()
{
    open_and_wait<Window_For_Gamelist_Filter>();
}

void window_for_gamelist_available_filter()
{
    open_and_wait<Window_For_Gamelist_Available_Filter>();
}

void header_pop_up_menu_callback_choose_columns()
{
    open_and_wait<Header_Pop_Up_Menu_Choose_Columns_Window>();
}

void window_for_choose_unwanted_internal_index()
{
    open_and_wait<Window_For_Choose_Unwanted_Internal_Index>();
}

void window_for_choose_unwanted_game_list_column()
{
    open_and_wait<Window_For_Choose_Unwanted_Game_List_Column>();
}

void delete_current_rows(bool reverse)
{
    GlobalVariable &gv = global_variable();
    GameListTable *table = gv.the_showing_table;
    // A missing table is passed on as a null holder instead of ending the command here. The
    // optional result goes on unchecked too, so the outcome of the delete call alone decides what
    // happens next.
    const std::optional<QStringList> ids =
        get_games_id_of_current_list(table ? table->new_var_data_holder() : nullptr);
    const QString cache = filepath::cache_data(gv.gamelist_type);
    switch (delete_current_rows_in_game_list(gv, ids, reverse, cache)) {
    case DeleteRowsOutcome::Nothing:
        return;
    case DeleteRowsOutcome::Failed:
        message_box::error(secondary_window::owner(), translation(QStringLiteral("错误")),
                           translation(QStringLiteral("保存缓存文件，出错：")) + QDir::toNativeSeparators(cache));
        return;
    // Two different outcomes share one ending: the program exits instead of refreshing the table,
    // which still shows the list from before the deletion.
    case DeleteRowsOutcome::DataSetSaved:
    case DeleteRowsOutcome::DataCacheDeleted:
        misc_funcs().exit_after_data_change();
        return;
    }
}

void request_for_index_info(bool available)
{
    GlobalVariable &gv = global_variable();
    // The same category comes back with the new filter: a search the box
    // still shows is made again in it. The available list is another
    // category, which, as any chosen category, shows without the search.
    std::optional<TableSearch> search;
    if (GameListTable *table = gv.the_showing_table) {
        if (!available)
            search = table->current_search();
        // The search is read before this call and the event is posted after it. If the table still
        // remembered its category, it would take the same choice coming back for no change and
        // keep its old list.
        table->new_func_forget_index_data();
    }
    // The root window is the preferred sender and the table's widget stands in for it. With
    // neither, a null sender is posted, which the index panel's two handlers ignore in any case.
    QObject *sender = gv.root_window.data();
    if (!sender && gv.the_showing_table)
        sender = gv.the_showing_table->widget();
    event_bus().post(QString::fromLatin1(available ? events::RequestForAvailableGameList : events::RequestForIndexInfo),
                     sender);
    // The table is looked up again, so a handler of the event that replaced it does not leave a
    // stale pointer in use here.
    if (search && gv.the_showing_table)
        gv.the_showing_table->repeat_search(*search);
}

} // namespace vexa::small_windows
