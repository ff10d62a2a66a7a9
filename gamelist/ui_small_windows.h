#pragma once

// The game-list dialogs, each opened from a menu: the command returns once
// the window is closed, and the rest of the program stays usable meanwhile.
namespace vexa::small_windows {

// "搜索 设置": the searched columns and case.
void window_for_gamelist_set_search_columns();
// "全局 过滤": kinds of entries no list shows.
void window_for_gamelist_filter();
// "拥有列表 过滤" (machine list only): categories the available list
// leaves out.
void window_for_gamelist_available_filter();
// "选择列表显示项目", also from the table header's menu: the three column
// groups.
void header_pop_up_menu_callback_choose_columns();
// Index menu "瘦身": internal categories deleted for good.
void window_for_choose_unwanted_internal_index();
// "删除不需要的列": columns deleted for good.
void window_for_choose_unwanted_game_list_column();

// "删除不需要的行…": the rows of the shown list (reverse false), or every
// other row (reverse true), deleted for good. The program ends once the
// smaller data set is in the cache; a failed write is reported instead.
void delete_current_rows(bool reverse);

// Has the showing table build its list again: it forgets the category it
// shows, then the index panel is asked for its current category (or, with
// `available`, to choose the available list).
void request_for_index_info(bool available);

} // namespace vexa::small_windows
