#pragma once

#include <QDialog>
#include <QHash>

#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vexa {

class Scrollable_Frame_Container;

// "路径设置": MAME's program and working folder, the folder-file folders,
// a folder and a ZIP archive for each picture kind and a file for each
// document. The entries hold the edited texts; "确认" writes them into the
// configuration, saves it and closes. Closing otherwise discards them.
class Path_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Path_Window(QWidget *parent = nullptr);

    // The entry of a configuration key; null when the window has none.
    QLineEdit *new_ui_entry(const QString &key) const { return entries_.value(key); }
    // A row's button by its label ("...", " + ", "默认值", "修改", "选择",
    // translated); null when the row has none.
    QPushButton *new_ui_button(const QString &key, const QString &label) const;
    QTabWidget *new_ui_tabs() const { return tabs_; }
    QPushButton *new_ui_clear_data() const { return clear_data_; }
    // The keys of the window, tab by tab, in their order.
    QStringList new_var_keys() const { return keys_; }

    // "确认".
    void new_func_ok();
    // "清空游戏列表数据".
    void new_func_clear_data();

    // The system's choosers and questions; tests put their own in their
    // place. An empty answer is a cancelled chooser.
    std::function<QString(const QString &start)> new_var_choose_folder;
    std::function<QString(const QString &start, const QString &filters)> new_var_choose_file;
    std::function<bool(const QString &question)> new_var_ask;
    std::function<void(const QString &message)> new_var_inform;

private:
    QWidget *make_mame_tab();
    QWidget *make_rows_tab(const QStringList &keys, const QStringList &labels, bool folders, bool zip);
    void add_row_buttons(QWidget *page, int row, const QString &key, bool folders, bool plus, const QString &filters);
    QLineEdit *make_entry(QWidget *page, const QString &key);
    QPushButton *make_button(QWidget *page, const QString &key, const QString &label);
    void set_default(const QString &key);
    void choose_folder(const QString &key, bool append);
    void choose_file(const QString &key, const QString &filters);
    void size_window();

    Scrollable_Frame_Container *frame_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QPushButton *clear_data_ = nullptr;
    QHash<QString, QLineEdit *> entries_;
    QHash<QString, QPushButton *> buttons_;
    QStringList keys_;
};

// Opens the path window and returns when it is closed.
void new_func_menu_call_back_set_file_path();

} // namespace vexa
