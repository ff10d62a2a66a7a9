#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

namespace vexa {

// The menu row of the main window: "UI", "语言/language", "文件路径",
// "分类列表", "游戏列表", "周边" and "其它". Check entries mirror
// configuration keys: read once when the bar is built, written back to the
// live configuration at once; the file is written by the next save.
class MenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit MenuBar(QWidget *parent = nullptr);

    QMenu *menu_ui() const { return menu_ui_; }
    QMenu *menu_language() const { return menu_language_; }
    QMenu *menu_paths() const { return menu_paths_; }
    QMenu *menu_index() const { return menu_index_; }
    QMenu *menu_gamelist() const { return menu_gamelist_; }
    QMenu *menu_extra() const { return menu_extra_; }
    QMenu *menu_others() const { return menu_others_; }

    // The entry whose label (translated) is `text`, searched in every menu
    // and submenu; null when there is none.
    QAction *find_action(const QString &text) const;

    // Switches locale-aware sorting on or off, as the "本地排序" entry does.
    static void new_func_set_locale_sort(bool on);
    // Marks or stops marking unavailable entries, as "标记未拥有" does.
    static void new_func_set_mark_unavailable(bool on);

    // "周边延迟时间设置": the delay window; returns when it is closed.
    static void new_func_menu_call_back_set_extra_delay_time();
    // "提取图片（仅当前列表）": after a confirmation, copies the pictures of
    // the shown list to the export folder behind the progress bar.
    static void new_func_menu_call_back_extra_image_copy(QWidget *parent);

private:
    QMenu *add_menu(const QString &title);
    void build_ui_menu();
    void build_language_menu();
    void build_index_menu();
    void build_gamelist_menu();
    void build_extra_menu();
    void build_others_menu();

    QMenu *menu_ui_ = nullptr;
    QMenu *menu_language_ = nullptr;
    QMenu *menu_paths_ = nullptr;
    QMenu *menu_index_ = nullptr;
    QMenu *menu_gamelist_ = nullptr;
    QMenu *menu_extra_ = nullptr;
    QMenu *menu_others_ = nullptr;
};

} // namespace vexa
