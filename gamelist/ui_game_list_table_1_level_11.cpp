/*
 * Carries out the table menu's edits of folder categories and brings the shown list into line with
 * them. The two window-based edits hand over the selected ids when the user confirms, while the
 * edits of the shown category act at once and then call new_func_after_shown_folder_edit. Every
 * edit ends early when it has no ids to work on. Added ids are sorted before they are handed over,
 * as a set has no stable order.
 */
#include "gamelist/ui_game_list_table_1_level_11.h"

#include "core/text_compare.h"
#include "core/translation_ui.h"
#include "gamelist/ui_folder_chooser_window.h"
#include "widgets/ui_secondary_window.h"

#include <algorithm>

namespace vexa {

namespace {

// Ids join a list in a fixed order, so the same edit gives the same file.
QStringList sorted_ids(const QSet<QString> &ids)
{
    QStringList sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end(), code_point_less);
    return sorted;
}

} // namespace

void GameList_11::new_func_after_shown_folder_edit(const QSet<QString> &removed)
{
    // Without a search the whole category can simply be requested again. During a search that
    // would lose the search list, so the list is patched here and the flag records that the
    // category has changed.
    if (!new_var_data_holder_->get_the_flag_search()) {
        new_func_request_index_again();
        return;
    }
    new_var_flag_current_index_be_edited = true;
    // An edit that only added ids passes an empty set, and the search list then keeps its rows.
    if (!removed.isEmpty())
        new_var_data_holder_->func_for_delete_items_from_current_list(removed);
    // False keeps the view where it is, without a jump to the selected row.
    new_func_table_reload_the_game_list(false);
}

void GameList_11::new_func_table_pop_up_menu_callback_add_to_chosen_folder()
{
    if (new_var_remember_selected_items_->isEmpty())
        return;
    secondary_window::Owned<Folder_Chooser_Window> window(translation(QStringLiteral("添加到 自定义目录")),
                                                          secondary_window::owner());
    // The selection when the user confirms: the rest of the program stays
    // usable while the window is open.
    window->on_confirm = [this](const Folder_Target &target) {
        const QSet<QString> &selected = *new_var_remember_selected_items_;
        add_ids_to_folder_target(target, sorted_ids(selected));
    };
    secondary_window::show_and_wait(window.get());
}

void GameList_11::new_func_table_pop_up_menu_callback_delete_from_chosen_folder()
{
    if (new_var_remember_selected_items_->isEmpty())
        return;
    secondary_window::Owned<Folder_Chooser_Window> window(translation(QStringLiteral("选择 自定义目录")),
                                                          secondary_window::owner());
    window->on_confirm = [this](const Folder_Target &target) {
        remove_ids_from_folder_target(target, *new_var_remember_selected_items_);
    };
    secondary_window::show_and_wait(window.get());
}

void GameList_11::new_func_table_pop_up_menu_callback_delete_from_shown_folder()
{
    const std::optional<Folder_Target> target = new_func_shown_editable_folder();
    if (!target || new_var_remember_selected_items_->isEmpty())
        return;
    // A copy, because the set is shared and both calls below must work on the same ids.
    const QSet<QString> selected = *new_var_remember_selected_items_;
    remove_ids_from_folder_target_always(*target, selected);
    new_func_after_shown_folder_edit(selected);
}

void GameList_11::new_func_table_pop_up_menu_callback_shown_folder_edit(Shown_Folder_Edit edit)
{
    const std::optional<Folder_Target> target = new_func_shown_editable_folder();
    if (!target || !new_var_all_data)
        return;
    const QStringList current = new_var_data_holder_->get_current_list_all_id();
    if (current.isEmpty())
        return;
    // The edit is worked out from the ids of the current list and the full data, not from the
    // selection.
    const QSet<QString> ids = ids_of_shown_folder_edit(edit, current, *new_var_all_data);
    if (ids.isEmpty())
        return;
    if (is_deletion(edit)) {
        remove_ids_from_folder_target_always(*target, ids);
        new_func_after_shown_folder_edit(ids);
    } else {
        add_ids_to_folder_target(*target, sorted_ids(ids));
        new_func_after_shown_folder_edit({});
    }
}

} // namespace vexa
