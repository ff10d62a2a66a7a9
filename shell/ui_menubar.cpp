/*
 * Builds the main window's menu bar and keeps its checkable entries in step with the live
 * configuration record. The constructor runs one builder per menu, in the order the menus stand in
 * the bar, and then greys those with nothing to choose. Most entries hand straight over to a
 * window, link or hook function when clicked; check and radio entries write their setting first.
 * Two settings, the mark for unavailable games and the locale sort, also drive a flag in the
 * global state, which the static setters at the end maintain.
 */
#include "shell/ui_menubar.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "data/folder_files_link.h"
#include "data/index_export.h"
#include "gamelist/game_list_table_interface.h"
#include "gamelist/ui_small_windows.h"
#include "shell/launch_link.h"
#include "shell/rom_audit_link.h"
#include "shell/ui_about_windows.h"
#include "shell/ui_appearance_menu.h"
#include "shell/ui_menu_checks.h"
#include "shell/ui_path_window.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <clocale>
#include <functional>

namespace vexa {

namespace {

// Returns the live record by reference, so a `set` through it changes the running configuration at
// once. Writing it to disk is left to the save entries of the UI menu.
ConfigRecord &config()
{
    return global_variable().user_configure_data;
}

// Each piece is translated on its own and the results are joined with nothing between them, so
// brackets or spaces have to be passed as pieces too.
QString tr_join(std::initializer_list<const char *> pieces)
{
    QString text;
    for (const char *piece : pieces)
        text += translation(QString::fromUtf8(piece));
    return text;
}

// A note is an ordinary action that is disabled: it can be read but not chosen, and the
// constructor does not count it as an entry when it decides whether a menu is greyed.
void add_note(QMenu *menu, const QString &text)
{
    menu->addAction(text)->setEnabled(false);
}

// The counterpart of add_number_check for settings stored as true or false. The record is written
// before `apply` runs, so `apply` can already read the new value from it. An empty `apply` is
// allowed and leaves a setting that is only stored.
QAction *add_flag_check(QMenu *menu, const QString &label, const char *key_name, std::function<void(bool)> apply)
{
    const QString key = QString::fromLatin1(key_name);
    QAction *action = menu->addAction(label);
    action->setCheckable(true);
    action->setChecked(config().flag(key));
    // Connected after the initial setChecked, so building the menu does not call `apply`. State
    // that must match the stored flag from the start has to be set elsewhere, as the constructor
    // does for the unavailable mark.
    QObject::connect(action, &QAction::toggled, menu, [key, apply = std::move(apply)](bool on) {
        config().set(key, ConfigValue::boolean(on));
        if (apply)
            apply(on);
    });
    return action;
}

// An export that stopped at a file the user must hear about.
void report_export(QWidget *parent, const ExportResult &result)
{
    if (result.ok)
        return;
    QMessageBox::warning(parent, translation(QStringLiteral("错误")),
                         translation(QStringLiteral("无法写入：")) + result.failed_path);
}

} // namespace

MenuBar::MenuBar(QWidget *parent) : QMenuBar(parent)
{
    // Keeps the bar inside the window, where the main frame places it, also on platforms that
    // would otherwise move it to a menu bar of the desktop.
    setNativeMenuBar(false);
    // Copies the stored setting into the flag by hand, because the check entry built later reports
    // only changes, not its starting state.
    global_variable().flag_mark_unavailable_game = config().flag(QStringLiteral("unavailable_mark"));

    build_ui_menu();
    build_language_menu();
    menu_paths_ = add_menu(translation(QStringLiteral("文件路径")));
    menu_paths_->addSeparator();
    menu_paths_->addAction(translation(QStringLiteral("文件路径设置")), this, [] { new_func_menu_call_back_set_file_path(); });
    menu_paths_->addSeparator();
    build_index_menu();
    build_gamelist_menu();
    build_extra_menu();
    build_others_menu();

    // A menu whose entries all belong to windows not built yet is shown
    // greyed rather than opening empty.
    for (QMenu *menu : {menu_ui_, menu_language_, menu_paths_, menu_index_, menu_gamelist_, menu_extra_, menu_others_}) {
        // Separators and disabled notes do not count. A menu holding two notes and a separator
        // ends with false and is greyed; one enabled action or submenu is enough to keep it open
        // to the user. This has to run after all the builders, since it looks at the finished
        // menus, and it is not repeated for entries enabled later.
        bool has_entry = false;
        for (const QAction *action : menu->actions())
            has_entry = has_entry || (!action->isSeparator() && action->isEnabled());
        menu->menuAction()->setEnabled(has_entry);
    }
}

// Collapsible separators let the builders put one before and after every group without care:
// neighbouring ones are drawn as one, and those at the very start or end of the menu are hidden.
QMenu *MenuBar::add_menu(const QString &title)
{
    QMenu *menu = addMenu(title);
    menu->setSeparatorsCollapsible(true);
    return menu;
}

// Searches depth first in menu order and returns the first action whose text matches exactly, so
// the caller must pass the translated label. A submenu's title is compared before its contents.
// Labels need not be unique: "瘦身" is both an entry of the index menu and a submenu of the game
// list menu, and the former is found, as its menu was added earlier.
QAction *MenuBar::find_action(const QString &text) const
{
    // A std::function rather than `auto`, because the lambda calls itself by name to go down into
    // submenus.
    std::function<QAction *(const QList<QAction *> &)> search = [&](const QList<QAction *> &actions) -> QAction * {
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
            if (QMenu *sub = action->menu())
                if (QAction *found = search(sub->actions()))
                    return found;
        }
        return nullptr;
    };
    return search(actions());
}

void MenuBar::build_ui_menu()
{
    menu_ui_ = add_menu(translation(QStringLiteral("UI")));
    QMenu *menu = menu_ui_;
    menu->addAction(translation(QStringLiteral("切换主题(关闭程序，重新打开后生效)")), this,
                    [] { ui_appearance_menu::theme_window(); });
#ifdef Q_OS_WIN
    menu->addSeparator();
    QMenu *dpi = menu->addMenu(translation(QStringLiteral("高分辨率屏幕")));
    add_note(dpi, translation(QStringLiteral("程序关闭，重新打开后生效。")));
    dpi->addSeparator();
    auto *group = new QActionGroup(dpi);
    // Read once while the menu is built. A stored value other than 0 to 4 matches no radio entry,
    // and then none is checked until the user picks one.
    const qint64 current = config().number(QStringLiteral("high_dpi"));
    // The helper captures by reference, which is fine as it is called only inside this function.
    // The click handler within outlives the function and therefore takes its own copy of `value`.
    auto radio = [&](const char *method, int value) {
        QAction *action = dpi->addAction(QStringLiteral("windows high dpi ") + translation(QString::fromUtf8(method)));
        action->setCheckable(true);
        action->setChecked(current == value);
        group->addAction(action);
        // `triggered` fires only for the entry the user picks. With `toggled`, the entry that the
        // exclusive group unchecks would report too, and its old value could be written over the
        // new one.
        connect(action, &QAction::triggered, dpi,
                [value] { config().set(QStringLiteral("high_dpi"), ConfigValue::integer(value)); });
    };
    radio(translation_noop("不设置"), 0);
    dpi->addSeparator();
    add_note(dpi, QStringLiteral("( Windows Vista, 7, 8 )"));
    radio(translation_noop("方法1"), 1);
    dpi->addSeparator();
    add_note(dpi, QStringLiteral("( >= windows 8.1 )"));
    radio(translation_noop("方法2"), 2);
    radio(translation_noop("方法3"), 3);
    radio(translation_noop("方法4"), 4);
    dpi->addSeparator();
    for (const char *note : {translation_noop("注"), translation_noop("当屏幕 dpi 太高，用 1:1 显示时，默认字体太小。"),
                             translation_noop("如果，在系统中，整体设置了放大，此时，有些软件处理得不好，字体又显示得模糊，"),
                             translation_noop("此时，你可以试试以上不同的选项。")})
        add_note(dpi, translation(QString::fromUtf8(note)));
    dpi->addSeparator();
    for (const char *note : {translation_noop("网上搜到的代码，具体管不管用，不太懂"), translation_noop("其中有管用的，那正好"),
                             translation_noop("都不管用的话，也就算球了")})
        add_note(dpi, translation(QString::fromUtf8(note)));
#endif
    menu->addSeparator();
    // No callback is given: the switch is only recorded here, and the label tells the user that it
    // takes effect at the next start.
    add_number_check(menu, translation(QStringLiteral("启用 tk scaling 缩放（关闭程序，重新打开后生效）")),
                     "tk_scaling_use_flag");
    menu->addAction(translation(QStringLiteral("手动设置 tk scaling 缩放 值")), this,
                    [] { ui_appearance_menu::scaling_window(); });
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("列表行高设置")), this, [] { ui_appearance_menu::row_height_window(); });
    menu->addAction(translation(QStringLiteral("列表标题行高设置")), this,
                    [] { ui_appearance_menu::row_height_for_header_window(); });
    menu->addAction(translation(QStringLiteral("列表图标宽度设置")), this, [] { ui_appearance_menu::icon_size_window(); });
    // One entry per font role. The role is captured by value, so each entry keeps its own after
    // the loop has moved on.
    for (ui_fonts::Role role : ui_fonts::all_roles)
        menu->addAction(translation(QString::fromUtf8(ui_fonts::role_title(role))), this,
                        [role] { ui_appearance_menu::font_window(role); });
    menu->addSeparator();
    add_note(menu, translation(QStringLiteral("仅内置主题（第三方主题，可以在对应的配置文件中编辑颜色）")));
    add_number_check(menu,
                     translation(QStringLiteral("内置主题")) + QLatin1Char(' ')
                         + translation(QStringLiteral("启用自定义颜色")) + QLatin1Char(' ')
                         + translation(QStringLiteral("需关闭、重新打开程序")),
                     "use_colour_flag");
    menu->addAction(translation(QStringLiteral("内置主题")) + QLatin1Char(' ') + translation(QStringLiteral("自定义部分颜色")),
                    this, [] { ui_appearance_menu::colour_window(); });
    menu->addSeparator();
    // The hook is looked up in misc_funcs() at the click, not while the menu is built, so one
    // installed after the bar exists is still the one used.
    menu->addAction(translation(QStringLiteral("保存配置文件")), this, [] { misc_funcs().save_user_configure(); });
    menu->addAction(translation(QStringLiteral("保存配置文件、窗口大小")), this,
                    [] { misc_funcs().save_user_configure_with_window_size(); });
    menu->addAction(translation(QStringLiteral("保存配置文件、窗口大小/位置")), this,
                    [] { misc_funcs().save_user_configure_with_window_size_and_position(); });
    menu->addSeparator();
}

void MenuBar::build_language_menu()
{
    menu_language_ = add_menu(translation(QStringLiteral("语言/language")));
    QMenu *menu = menu_language_;
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("界面翻译 / UI translation")), this,
                    [] { misc_funcs().ui_select_translation(); });
    add_note(menu, translation(QStringLiteral("关闭程序，重新打开后生效")));
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("游戏列表翻译 / gamelist translation")), this,
                    [] { misc_funcs().gamelist_reload_translation(); });
    menu->addSeparator();
}

void MenuBar::build_index_menu()
{
    menu_index_ = add_menu(translation(QStringLiteral("分类列表")));
    QMenu *menu = menu_index_;
    menu->addAction(translation(QStringLiteral("保存")), this, [] { folder_files_link::save_edited_folder_files(); });
    add_note(menu, translation(QStringLiteral("修改自定义目录以后，记得手动保存一下")));
    menu->addSeparator();
    // Taken once for the whole menu, so the folder shown in the two export labels is the same one
    // the exports write to. The handlers hold copies, as this local is gone by the time they run.
    const QString out = filepath::out_folder();
    const QString mixing_note = translation(
        QStringLiteral("如果此文件夹已经有文件了，建议自己先手动清理一下，免得各种新旧文件混在一起"));
    menu->addAction(translation(QStringLiteral("导出内置的分类到此文件夹：")) + out, this, [this, out] {
        report_export(this, export_all_internal_index(global_variable(), out));
    });
    add_note(menu, mixing_note);
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("导出外置的分类到文件夹：")) + out + QLatin1Char(' ')
                        + translation(QStringLiteral("并清理超出范围的项目")),
                    this, [this, out] { report_export(this, export_all_external_index_and_clean(global_variable(), out)); });
    add_note(menu, mixing_note);
    for (const char *note : {translation_noop("如果有超出范围的项目，会被保存为同名的 .txt 文件"),
                             translation_noop("超出范围是指：不在所有列表中"),
                             translation_noop("不同版本的模拟器，会有一些文件名修改过；非官方的 MAME 可能比官方原版 收录更多的游戏；……")})
        add_note(menu, translation(QString::fromUtf8(note)));
    menu->addSeparator();
    add_note(menu, translation(QStringLiteral("谨慎操作！")));
    menu->addAction(translation(QStringLiteral("瘦身")), this, [] { small_windows::window_for_choose_unwanted_internal_index(); });
    menu->addSeparator();
}

void MenuBar::build_gamelist_menu()
{
    menu_gamelist_ = add_menu(translation(QStringLiteral("游戏列表")));
    QMenu *menu = menu_gamelist_;
    menu->addAction(translation(QStringLiteral("刷新列表，split/分离模式 (不具体校验文件，只检查有没有压缩包/文件夹)")), this,
                    [] { launch_link::gamelist_available_refresh(); });
    menu->addAction(translation(QStringLiteral("刷新列表，merged/合并模式 (不具体校验文件，只检查有没有压缩包/文件夹)")), this,
                    [] { launch_link::gamelist_available_refresh_2(); });
    add_note(menu, translation(QStringLiteral("以上两项，只是检查文件是否存在，没有检查文件的正确性")));
    menu->addSeparator();
    // The two audit entries differ only in the first argument: true goes with checking changed
    // files only, false with checking everything again. The menu bar is passed along as the second
    // argument.
    menu->addAction(translation(QStringLiteral("ROM 校验：只校验有变动的文件")), this,
                    [this] { rom_audit_link::audit_roms(true, this); });
    menu->addAction(translation(QStringLiteral("ROM 校验：全部重新校验")), this,
                    [this] { rom_audit_link::audit_roms(false, this); });
    add_note(menu, translation(QStringLiteral("以上两项，按 MAME 的方式逐个文件校验；结果见分类列表中的“校验”")));
    menu->addSeparator();
    // The setter called here writes the same key that add_flag_check has just written, with the
    // same value. The repeat does no harm and lets the setter be called on its own as well.
    add_flag_check(menu, translation(QStringLiteral("标记未拥有")), "unavailable_mark",
                   [](bool on) { new_func_set_mark_unavailable(on); });
    // The ownership filter is offered for the MAME list only; the software-list program goes
    // straight on to the global filter.
    if (global_variable().is_mame()) {
        menu->addSeparator();
        menu->addAction(translation(QStringLiteral("拥有列表 过滤")), this,
                        [] { small_windows::window_for_gamelist_available_filter(); });
    }
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("全局 过滤")), this, [] { small_windows::window_for_gamelist_filter(); });
    add_note(menu, translation(QStringLiteral("程序关闭后，不会保存这个值")));
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("选择列表显示项目")), this,
                    [] { small_windows::header_pop_up_menu_callback_choose_columns(); });
    menu->addSeparator();
    // The nullptr becomes an empty function, which add_flag_check tests before calling, so a
    // toggle does nothing beyond storing the flag.
    add_flag_check(menu, translation(QStringLiteral("切换列表时，尝试定位到之前的选择")),
                   "keep_track_of_the_select_item", nullptr);
    menu->addSeparator();
    add_flag_check(menu, tr_join({translation_noop("本地排序"), "(", translation_noop("关闭程序，重新打开后生效"), ")"}), "use_locale_sort",
                   [](bool on) { new_func_set_locale_sort(on); });
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("搜索 设置")), this,
                    [] { small_windows::window_for_gamelist_set_search_columns(); });
    add_note(menu, translation(QStringLiteral("程序关闭后，不会保存这个值")));
    menu->addSeparator();
    QMenu *slim = menu->addMenu(translation(QStringLiteral("瘦身")));
    add_note(slim, translation(QStringLiteral("谨慎操作！")));
    add_note(slim, tr_join({translation_noop("删除内容后，程序会关闭。"), translation_noop("重新打开程序，查看效果即可。")}));
    slim->addAction(translation(QStringLiteral("删除不需要的列")), this,
                    [] { small_windows::window_for_choose_unwanted_game_list_column(); });
    // Both row entries call the same function. False deletes the entries of the current category,
    // true keeps those and deletes the rest, so swapping the two values would delete exactly the
    // rows the user meant to keep.
    slim->addAction(translation(QStringLiteral("删除不需要的行，删除当前目录中的条目")), this,
                    [] { small_windows::delete_current_rows(false); });
    slim->addAction(translation(QStringLiteral("删除不需要的行，仅保留当前目录，删除其它条目")), this,
                    [] { small_windows::delete_current_rows(true); });
}

void MenuBar::build_others_menu()
{
    namespace about = about_windows;
    menu_others_ = add_menu(translation(QStringLiteral("其它")));
    QMenu *menu = menu_others_;
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("关于 Vexa")), this, [] { about::about_window(); });
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("赞助 Vexa")), this, [] { about::donation_window(); });
    menu->addSeparator();
    // Vexa has no web pages: these two entries say so when chosen.
    menu->addAction(translation(QStringLiteral("Vexa 发布页面（论坛）")), this, [] { about::no_release_page(); });
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("Vexa 源代码仓库")), this, [] { about::no_repository_page(); });
    menu->addSeparator();
    // The files are named in full: the shipped manual is beside the program
    // or, once installed, in the installation's shared data.
    const auto shown = [](const QString &path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); };
    // The path in the label is worked out while the menu is built, whereas the handler takes no
    // path and leaves the choice of file to open_local_manual at the click.
    menu->addAction(translation(QStringLiteral("打开本地 使用说明：")) + shown(about::local_manual_path()),
                    this, [] { about::open_local_manual(); });
    add_note(menu, translation(QStringLiteral("放在此处的使用说明优先：")) + shown(about::user_manual_path()));
    add_note(menu, translation(QStringLiteral("如果使用说明没有正确打开，可以找到文件，手动打开")));
    menu->addSeparator();
    // The guides of the manual that ships with the program, page by page.
    const struct
    {
        // Kept untranslated in the table; the loop below translates it when it makes the entry.
        const char *label;
        const char *page;
    } guides[] = {{translation_noop("使用说明：启动游戏，找到你的 ROM"), "starting-entries.html"},
                  {translation_noop("使用说明：图片和文档"), "pictures-and-documents.html"}};
    for (const auto &guide : guides) {
        // Resolved here and copied into the handler, because the `guides` table is a local that no
        // longer exists when the entry is clicked.
        const QString page = about::shipped_manual_path(QString::fromLatin1(guide.page));
        menu->addAction(translation(QString::fromUtf8(guide.label)), this, [page] { about::open_manual_page(page); });
    }
    add_note(menu, translation(QStringLiteral("使用说明随程序附带，不需要网络")));
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("运行环境版本")), this, [] { about::runtime_version_window(); });
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("一些网站链接")), this, [] { about::links_window(); });
    menu->addSeparator();
}

// Stores the wish and brings the collation flag in line with it. Turning it off clears only the
// flag; the process keeps the collation locale it has. Turning it on while the flag is already set
// returns early, so the locale is not set twice.
void MenuBar::new_func_set_locale_sort(bool on)
{
    GlobalVariable &gv = global_variable();
    config().set(QStringLiteral("use_locale_sort"), ConfigValue::boolean(on));
    if (!on) {
        gv.flag_setlocale_LC_COLLATE = false;
        return;
    }
    if (gv.flag_setlocale_LC_COLLATE)
        return;
    const QByteArray name = config().text(QStringLiteral("locale_name")).toLocal8Bit();
    // Only the collation category changes, so number and date formats stay as they were.
    // std::setlocale returns null for a name the system does not know: the flag then stays false
    // although the setting remains stored as true.
    gv.flag_setlocale_LC_COLLATE = std::setlocale(LC_COLLATE, name.constData()) != nullptr;
}

// The record and the flag are both updated before the refresh, so a table that reads either while
// redrawing sees the new state.
void MenuBar::new_func_set_mark_unavailable(bool on)
{
    GlobalVariable &gv = global_variable();
    config().set(QStringLiteral("unavailable_mark"), ConfigValue::boolean(on));
    gv.flag_mark_unavailable_game = on;
    // Null until the tables have been added, which happens after this bar is built, and also when
    // not all three table forms exist. Only the table on show is refreshed here.
    if (gv.the_showing_table)
        gv.the_showing_table->new_func_refresh_all();
}

} // namespace vexa
