/*
 * Builds the table and header context menus and carries out their entries. The table menu is built
 * once and then brought up to date by new_func_table_pop_up_menu_prepare before each popup, which
 * rewrites labels, enabled states and the values held by the copy entries through the pointers in
 * entries_. Start and information entries store the selected id and options, then post an event
 * for other parts to act on. Exports pass through new_func_export_ids, and copies read the value
 * stored on the clicked entry. Folder edits call virtual methods that are empty in this class.
 */
#include "gamelist/ui_game_list_table_1_level_7.h"

#include "core/global_static_filepath.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "gamelist/ui_small_windows.h"
#include "listmodel/list_export.h"
#include "widgets/event_bus.h"
#include "widgets/ui_message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>

namespace vexa {

namespace {

// A menu shows "&" as the mark of a shortcut letter; data values and paths
// must show it as it is.
QString menu_text(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString export_path_label()
{
    return QDir::toNativeSeparators(filepath::out_txt());
}

// The table and header menus open on the press of the right button, or on
// its release where the desktop's own menus do so.
constexpr bool menu_on_release =
#ifdef Q_OS_LINUX
    true;
#else
    false;
#endif

} // namespace

QMenu *GameList_7::new_ui_pop_up_menu_for_table()
{
    // Built on the first call and not in a constructor, where the virtual
    // new_func_table_pop_up_menu_add_entries would not reach a derived class's override.
    if (!table_menu_)
        build_table_menu();
    return table_menu_;
}

QMenu *GameList_7::new_ui_pop_up_menu_for_header()
{
    if (!header_menu_)
        build_header_menu();
    return header_menu_;
}

const GameList_7::Table_Menu_Entries &GameList_7::new_var_table_menu_entries()
{
    // The pointers in entries_ are null until the menu is built, so build it before handing them
    // out.
    new_ui_pop_up_menu_for_table();
    return entries_;
}

void GameList_7::build_table_menu()
{
    // The table is the menu's parent and deletes it; the pointer is kept for reuse.
    table_menu_ = new QMenu(this);
    QMenu *menu = table_menu_;
    add_start_entries(menu);
    menu->addSeparator();
    // The hook is tested when the entry is clicked, not when the menu is built, so it may be set
    // later; while it is unset the entry does nothing.
    menu->addAction(translation(QStringLiteral("ROM 校验报告")), this, [] {
        if (misc_funcs().show_audit_report)
            misc_funcs().show_audit_report();
    });
    // The type is read while building. A later change of type would not add or remove entries,
    // because the built menu is kept.
    if (new_var_data_for_StartGame_.type == QLatin1String("mame")) {
        menu->addSeparator();
        add_mame_info_entries(menu);
    }
    menu->addSeparator();
    add_export_entries(menu);
    menu->addSeparator();
    add_folder_entries(menu);
    menu->addSeparator();
    add_copy_entries(menu);
    menu->addSeparator();
    entries_.multi_select = menu->addAction(translation(QStringLiteral("多选模式")));
    entries_.multi_select->setCheckable(true);
    // toggled also fires when code changes the check mark, so the mode is switched only if it
    // differs from the new state. This keeps the entry from switching the mode to what it already
    // is.
    connect(entries_.multi_select, &QAction::toggled, this, [this](bool on) {
        if (on != new_var_tk_gamelist_multi_select_mode())
            new_func_multi_select_mode_bind(on);
    });
    new_func_table_pop_up_menu_add_entries(menu);
}

void GameList_7::add_start_entries(QMenu *menu)
{
    const bool mame = new_var_data_for_StartGame_.type == QLatin1String("mame");
    menu->addAction(translation(QStringLiteral("运行游戏")), this, [this] { new_func_table_pop_up_menu_callback_start(true); });
    if (mame) {
        menu->addAction(translation(QStringLiteral("运行游戏，不隐藏 UI")), this, [this] { new_func_table_pop_up_menu_callback_start(false); });
        menu->addAction(translation(QStringLiteral("运行游戏，开启多键盘功能")), this,
                        [this] { new_func_table_pop_up_menu_callback_start(true, {QStringLiteral("-multikeyboard")}); });
    }
    entries_.command_list = menu->addAction(translation(QStringLiteral("自定义运行方式")), this, [] {
        if (misc_funcs().show_command_list)
            misc_funcs().show_command_list();
    });
    // For other types bios_chooser stays null, which is why the prepare step tests it before use.
    if (mame)
        entries_.bios_chooser = menu->addAction(translation(QStringLiteral("BIOS列表选择器(仅适用部分游戏)")), this, [] {
            if (misc_funcs().show_bios_chooser)
                misc_funcs().show_bios_chooser();
        });
}

void GameList_7::add_mame_info_entries(QMenu *menu)
{
    // The options are captured by value because the inner lambda runs on a click, long after the
    // list passed in here is gone.
    const auto info = [this](QMenu *into, const QString &label, const QStringList &options) {
        into->addAction(label, this, [this, options] { new_func_table_pop_up_menu_callback_mame_info(options); });
    };
    info(menu, translation(QStringLiteral("校验 roms，-verifyroms")), {QStringLiteral("-verifyroms")});
    info(menu, translation(QStringLiteral("校验 samples，-verifysamples")), {QStringLiteral("-verifysamples")});
    info(menu, translation(QStringLiteral("显示roms信息，-listroms（太简略，分不清 roms 是独立的还是共用的）")), {QStringLiteral("-listroms")});
    info(menu, translation(QStringLiteral("显示roms信息，-listxml（含大量其它信息）")), {QStringLiteral("-listxml")});
    info(menu, translation(QStringLiteral("显示roms信息，-listxml -nodtd（同上，去掉文件头）")),
         {QStringLiteral("-listxml"), QStringLiteral("-nodtd")});
    QMenu *others = menu->addMenu(translation(QStringLiteral("其它")));
    // The option itself serves as the label, so these entries are not translated.
    for (const char *option : {"-listbios", "-listmedia", "-listcrc", "-listsamples", "-verifysamples", "-listdevices",
                               "-listsource", "-listclones", "-listbrothers", "-listslots"})
        info(others, QString::fromLatin1(option), {QString::fromLatin1(option)});
}

void GameList_7::add_export_entries(QMenu *menu)
{
    QMenu *exports = menu->addMenu(translation(QStringLiteral("导出")));
    // The path is escaped for display here, once, while the menu is built. new_func_export_ids
    // asks for the path again and uses it unescaped.
    const QString path = menu_text(export_path_label());
    exports->addSeparator();
    exports->addAction(translation(QStringLiteral("导出当前列表 id 到：")) + path, this,
                       [this] { new_func_table_pop_up_menu_callback_export_current_list(false); });
    exports->addAction(translation(QStringLiteral("导出当前列表到：")) + path, this,
                       [this] { new_func_table_pop_up_menu_callback_export_current_list(true); });
    exports->addAction(translation(QStringLiteral("导出列表选中项 id 到：")) + path, this,
                       [this] { new_func_table_pop_up_menu_callback_export_selected(false); });
    exports->addAction(translation(QStringLiteral("导出列表选中项到：")) + path, this,
                       [this] { new_func_table_pop_up_menu_callback_export_selected(true); });
    exports->addSeparator();
}

void GameList_7::add_folder_entries(QMenu *menu)
{
    menu->addAction(translation(QStringLiteral("目录修改，添加到指定目录")), this,
                    [this] { new_func_table_pop_up_menu_callback_add_to_chosen_folder(); });
    // Kept in entries_, because the prepare step appends the shown folder to its label and
    // disables it when that folder is not editable.
    entries_.delete_from_shown_folder = menu->addAction(translation(QStringLiteral("目录修改，当前目录，删除选中内容。")), this, [this] {
        new_func_table_pop_up_menu_callback_delete_from_shown_folder();
    });
    menu->addAction(translation(QStringLiteral("目录修改，选择目录，删除选中内容")), this,
                    [this] { new_func_table_pop_up_menu_callback_delete_from_chosen_folder(); });
    QMenu *edits = menu->addMenu(translation(QStringLiteral("其它")));
    entries_.shown_folder_edits = edits;
    // The labels arrive as UTF-8 literals and are translated here. The edit kind is captured by
    // value, so one callback serves the four entries.
    const auto edit = [this, edits](const char *label, Shown_Folder_Edit which) {
        edits->addAction(translation(QString::fromUtf8(label)), this, [this, which] { new_func_table_pop_up_menu_callback_shown_folder_edit(which); });
    };
    edits->addSeparator();
    edit(translation_noop("当前目录，删除所有主版本"), Shown_Folder_Edit::Delete_Parents);
    edit(translation_noop("当前目录，删除所有克隆版本"), Shown_Folder_Edit::Delete_Clones);
    edits->addSeparator();
    edit(translation_noop("当前目录，为所有主版本，添加其副版本"), Shown_Folder_Edit::Add_Clones_Of_Parents);
    edit(translation_noop("当前目录，为所有副版本，添加其主版本"), Shown_Folder_Edit::Add_Parents_Of_Clones);
    edits->addSeparator();
}

void GameList_7::add_copy_entries(QMenu *menu)
{
    // Each copy entry starts as a bare dash without a value; set_copy_entry fills it before the
    // menu opens. The handler passes the entry itself, so the callback reads the value current at
    // the click.
    const auto copy_entry = [this, menu] {
        QAction *entry = menu->addAction(QStringLiteral("-"));
        connect(entry, &QAction::triggered, this, [this, entry] { new_func_table_pop_up_menu_callback_copy(entry); });
        return entry;
    };
    entries_.copy_id = copy_entry();
    entries_.copy_translation = copy_entry();
    entries_.copy_description = copy_entry();
    // Left null for the mame type; set_copy_entry skips a null entry, so the prepare step can
    // treat both cases alike.
    if (new_var_data_for_StartGame_.type != QLatin1String("mame"))
        entries_.copy_alt_title = copy_entry();
    entries_.copy_clicked_column = copy_entry();
}

void GameList_7::build_header_menu()
{
    header_menu_ = new QMenu(this);
    header_menu_->addSeparator();
    header_menu_->addAction(translation(QStringLiteral("选择列表显示项目")), this, [this] { header_pop_up_menu_callback_choose_columns(); });
}

std::optional<Folder_Target> GameList_7::new_func_shown_editable_folder() const
{
    // Two conditions must hold: the remembered payload names a folder target, and that target's
    // file is in the editable set. Callers use the missing value to disable the edits.
    const std::optional<Folder_Target> target = folder_target_of_payload(new_var_remember_last_index_data);
    if (!target || !global_variable().external_index_files_editable.contains(target->file))
        return std::nullopt;
    return target;
}

QString GameList_7::new_func_shown_folder_suffix() const
{
    const std::optional<Folder_Target> target = folder_target_of_payload(new_var_remember_last_index_data);
    if (!target)
        return QString();
    QString suffix = QStringLiteral("( ") + target->file;
    // A section that is present but empty still adds the bar, which tells it apart from a target
    // without a section.
    if (target->section)
        suffix += QLatin1Char('|') + *target->section;
    return suffix + QStringLiteral(" )");
}

QString GameList_7::new_func_clicked_column(int canvas_x) const
{
    // The walk starts at the right edge of the icon column. With that column 30 wide and the next
    // two 100 and 60, x 30 gives an empty string, 31 to 130 the first column and 131 to 190 the
    // second, as long as x is below new_var_total_width.
    int left = column_width(new_var_icon_column_id);
    if (canvas_x <= left || canvas_x >= new_var_total_width)
        return QString();
    for (const QString &column : new_var_columns_to_show) {
        const int right = left + column_width(column);
        // A column owns its right edge but not its left, so a point on a shared edge belongs to
        // exactly one column.
        if (left < canvas_x && canvas_x <= right)
            return column == QLatin1String("#id") ? QString() : column;
        left = right;
    }
    return QString();
}

void GameList_7::set_copy_entry(QAction *entry, const QString &value)
{
    if (!entry)
        return;
    // The label shows the value; the copy takes the value itself.
    entry->setData(value);
    // An empty value leaves a disabled dash, so there is nothing to click. A value such as "R&D"
    // gets the label "R&&D" while the data stays "R&D".
    entry->setText(value.isEmpty() ? QStringLiteral("-") : menu_text(value));
    entry->setEnabled(!value.isEmpty());
}

void GameList_7::new_func_table_pop_up_menu_prepare(std::optional<int> canvas_x)
{
    // Must come first: the lines below use pointers that are set while the menu is built.
    new_ui_pop_up_menu_for_table();
    const QString suffix = menu_text(new_func_shown_folder_suffix());
    const bool editable = new_func_shown_editable_folder().has_value();
    entries_.delete_from_shown_folder->setText(translation(QStringLiteral("目录修改，当前目录，删除选中内容。")) + suffix);
    entries_.delete_from_shown_folder->setEnabled(editable);
    entries_.shown_folder_edits->setTitle(translation(QStringLiteral("其它：")) + suffix);
    entries_.shown_folder_edits->setEnabled(editable);

    // The hooks are looked at on each opening, so an entry becomes available once its window has
    // been registered.
    entries_.command_list->setEnabled(static_cast<bool>(misc_funcs().show_command_list));
    if (entries_.bios_chooser)
        entries_.bios_chooser->setEnabled(static_cast<bool>(misc_funcs().show_bios_chooser));

    const GlobalVariable &gv = global_variable();
    const std::optional<QString> &current = gv.current_item;
    // The row is looked up in the original dictionary, not in the shown list, so search and
    // sorting do not matter. Without a current item or a dictionary it is npos.
    const int row = current && new_var_the_original_gamelist_dict ? new_var_the_original_gamelist_dict->row_of(*current)
                                                                  : MachineDict::npos;
    // Gives an empty string for a missing row, missing data or an unknown column (position -1). A
    // row other than npos also proves that the dictionary pointer is set, so it is not tested
    // again.
    const auto value_of = [&](const QString &column) -> QString {
        if (row == MachineDict::npos || !new_var_all_data)
            return QString();
        const int position = static_cast<int>(new_var_all_data->columns.indexOf(column));
        return position >= 0 ? new_var_the_original_gamelist_dict->value(row, position) : QString();
    };
    // The id needs no row, so it can be copied even when the dictionary does not hold the item.
    set_copy_entry(entries_.copy_id, current.value_or(QString()));
    set_copy_entry(entries_.copy_translation, value_of(QStringLiteral("translation")));
    set_copy_entry(entries_.copy_description, value_of(QStringLiteral("description")));
    set_copy_entry(entries_.copy_alt_title, value_of(QStringLiteral("alt_title")));

    // The clicked cell, except the texts that have entries of their own.
    QString clicked;
    if (canvas_x) {
        const QString column = new_func_clicked_column(*canvas_x);
        if (!column.isEmpty() && column != QLatin1String("alt_title") && column != QLatin1String("description")
            && column != QLatin1String("translation"))
            clicked = value_of(column);
    }
    set_copy_entry(entries_.copy_clicked_column, clicked);

    // Without the blocker setChecked would emit toggled and run its handler, though the user
    // changed nothing. Signals stay blocked until the function returns.
    QSignalBlocker blocker(entries_.multi_select);
    entries_.multi_select->setChecked(new_var_tk_gamelist_multi_select_mode());
}

void GameList_7::new_func_popup_menu(const QPoint &global_position, const QPoint &canvas_position)
{
    // The click is in viewport coordinates, while the column search wants canvas coordinates. A
    // click at 50 in a view scrolled right by 200 is canvas x 250.
    new_func_table_pop_up_menu_prepare(canvas_position.x() + view_left());
    // popup returns at once, without waiting for a choice; the entries act later through their
    // signals.
    new_ui_pop_up_menu_for_table()->popup(global_position);
}

void GameList_7::header_press(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        GameList_6::header_press(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Where menus open on release, the press just takes the focus and header_release does the
    // rest.
    if (!menu_on_release)
        new_ui_pop_up_menu_for_header()->popup(event->globalPosition().toPoint());
}

void GameList_7::header_release(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        GameList_6::header_release(event);
        return;
    }
    // Letting the button go outside the header opens no menu, so the user can still back out after
    // pressing.
    if (menu_on_release && new_ui_header()->rect().contains(event->position().toPoint()))
        new_ui_pop_up_menu_for_header()->popup(event->globalPosition().toPoint());
}

void GameList_7::new_func_table_pop_up_menu_callback_start(bool hide, const QStringList &other_option)
{
    // Without a selected row there is no id to start, so no event is posted.
    if (!new_var_remember_select_row_id_)
        return;
    // The start information is stored before the event is posted, so that a receiver finds the new
    // id and options.
    new_func_set_info_of_StartGame(*new_var_remember_select_row_id_, -1, other_option, hide);
    event_bus().post(QString::fromLatin1(events::StartGame), this);
}

void GameList_7::new_func_table_pop_up_menu_callback_mame_info(const QStringList &other_option)
{
    if (!new_var_remember_select_row_id_)
        return;
    new_func_set_info_of_StartGame(*new_var_remember_select_row_id_, -1, other_option);
    event_bus().post(QString::fromLatin1(events::MameShowInfo), this);
}

void GameList_7::new_func_export_ids(const QStringList &ids, bool with_cells, bool byte_order_mark)
{
    const QString path = filepath::out_txt();
    bool ok = true;
    // The test is on the shown list, not on ids: an empty selection over a filled list still
    // writes, while exporting a selection over an empty list removes the file. If the list has
    // rows but no data is loaded, nothing is written and no warning appears.
    if (new_var_list_to_show().isEmpty())
        ok = list_export::remove(path);
    else if (new_var_all_data)
        ok = list_export::write(
            path, list_export::lines(ids, with_cells, new_var_columns_to_show, *new_var_all_data), byte_order_mark);
    if (!ok)
        message_box::warning(this, translation(QStringLiteral("错误")), translation(QStringLiteral("无法写入：")) + QDir::toNativeSeparators(path));
}

void GameList_7::new_func_table_pop_up_menu_callback_export_current_list(bool with_cells)
{
    new_func_export_ids(new_var_list_to_show(), with_cells, true);
}

void GameList_7::new_func_table_pop_up_menu_callback_export_selected(bool with_cells)
{
    // A QSet has no fixed order, so the order of the exported lines cannot come from this list.
    const QSet<QString> &selected = *new_var_remember_selected_items_;
    new_func_export_ids(QStringList(selected.cbegin(), selected.cend()), with_cells, true);
}

void GameList_7::new_func_table_pop_up_menu_callback_copy(const QAction *entry)
{
    // Read from the data, not the label, which may hold doubled ampersands or the dash. An empty
    // value leaves the clipboard as it was.
    const QString text = entry ? entry->data().toString() : QString();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void GameList_7::header_pop_up_menu_callback_choose_columns()
{
    small_windows::header_pop_up_menu_callback_choose_columns();
}

} // namespace vexa
