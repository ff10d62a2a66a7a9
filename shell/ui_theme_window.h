#pragma once

#include <QDialog>

class QComboBox;
class QTabWidget;

namespace vexa {

// "选择主题": two tabs, the built-in looks and the additional themes, each
// with the theme in use and the configured one; "确认" stores the chosen
// name in "theme" (applied at the next start) and closes the window.
class Theme_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Theme_Window(QWidget *parent = nullptr);

    QTabWidget *new_ui_tabs() const { return tabs_; }
    QComboBox *new_ui_chooser(int tab) const { return tab == 0 ? builtin_ : additional_; }

    // "确认" of a tab: with a chosen name, store it and close.
    void new_func_ok(int tab);

private:
    QWidget *make_tab(int tab, const QStringList &names);

    QTabWidget *tabs_ = nullptr;
    QComboBox *builtin_ = nullptr;
    QComboBox *additional_ = nullptr;
};

} // namespace vexa
