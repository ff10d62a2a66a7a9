#pragma once

#include "data/folder_edits.h"
#include "gamelist/ui_game_list_table_1_level_6.h"

class QAction;
class QMenu;

namespace vexa {

// Adds the two context menus: the table menu on a row (start the game in
// several ways, ask MAME about it, export the list or the selection, edit
// folder categories, copy the current entry's texts, multi-select) and the
// header menu (choose the shown columns), with the exports and copies.
//
// Both menus are built the first time they are needed, so a derived table
// adds its own entries to the table menu by overriding
// new_func_table_pop_up_menu_add_entries().
class GameList_7 : public GameList_6
{
public:
    using GameList_6::GameList_6;

    // The entries whose label or state changes each time the menu opens.
    struct Table_Menu_Entries
    {
        QAction *command_list = nullptr;
        QAction *bios_chooser = nullptr;              // machine list only
        QAction *delete_from_shown_folder = nullptr;
        QMenu *shown_folder_edits = nullptr;
        QAction *copy_id = nullptr;
        QAction *copy_translation = nullptr;
        QAction *copy_description = nullptr;
        QAction *copy_alt_title = nullptr;            // software lists only
        QAction *copy_clicked_column = nullptr;
        QAction *multi_select = nullptr;
    };

    QMenu *new_ui_pop_up_menu_for_table();
    QMenu *new_ui_pop_up_menu_for_header();
    const Table_Menu_Entries &new_var_table_menu_entries();

    // Sets the changing labels and states for a click at x of the rows
    // canvas (in canvas coordinates; no value: no column was clicked).
    void new_func_table_pop_up_menu_prepare(std::optional<int> canvas_x);
    // The column a click at canvas x falls in, "" for none, the icon
    // column and "#id".
    QString new_func_clicked_column(int canvas_x) const;
    // The label of the folder entries: "( file|section )", "( file )", or
    // empty when the shown category is not a folder file.
    QString new_func_shown_folder_suffix() const;
    // The shown category as a folder list the user may edit; no value
    // when it is not one.
    std::optional<Folder_Target> new_func_shown_editable_folder() const;

    // Start entries: the current id with the entry's arguments.
    void new_func_table_pop_up_menu_callback_start(bool hide, const QStringList &other_option = {});
    // MAME information entries.
    void new_func_table_pop_up_menu_callback_mame_info(const QStringList &other_option);
    // Exports to the export file. The current list's export is the one a
    // derived table may change (which ids, byte-order mark or not).
    virtual void new_func_table_pop_up_menu_callback_export_current_list(bool with_cells);
    void new_func_table_pop_up_menu_callback_export_selected(bool with_cells);
    // Copy entries: the entry's text replaces the clipboard's.
    void new_func_table_pop_up_menu_callback_copy(const QAction *entry);

    // Folder edits, filled by the folder layer.
    virtual void new_func_table_pop_up_menu_callback_add_to_chosen_folder() {}
    virtual void new_func_table_pop_up_menu_callback_delete_from_shown_folder() {}
    virtual void new_func_table_pop_up_menu_callback_delete_from_chosen_folder() {}
    virtual void new_func_table_pop_up_menu_callback_shown_folder_edit(Shown_Folder_Edit) {}

    // The header menu's entry: the window of the three column groups.
    void header_pop_up_menu_callback_choose_columns();

protected:
    // Called once, after the last standard entry ("多选模式"), while the
    // table menu is built: a derived table appends its own entries here.
    virtual void new_func_table_pop_up_menu_add_entries(QMenu *) {}
    // Writes the ids (sorted here) to the export file: with every shown
    // cell or ids only. An empty shown list deletes the file instead. A
    // failure is reported to the user.
    void new_func_export_ids(const QStringList &ids, bool with_cells, bool byte_order_mark);

    void new_func_popup_menu(const QPoint &global_position, const QPoint &canvas_position) override;
    void header_press(QMouseEvent *event) override;
    void header_release(QMouseEvent *event) override;

private:
    void build_table_menu();
    void build_header_menu();
    void add_start_entries(QMenu *menu);
    void add_mame_info_entries(QMenu *menu);
    void add_export_entries(QMenu *menu);
    void add_folder_entries(QMenu *menu);
    void add_copy_entries(QMenu *menu);
    void set_copy_entry(QAction *entry, const QString &value);

    QMenu *table_menu_ = nullptr;
    QMenu *header_menu_ = nullptr;
    Table_Menu_Entries entries_;
};

} // namespace vexa
