/*
 * Lets the user pick a theme from one of two tabs, built-in or additional, and stores its name in
 * the user configuration. make_tab builds both pages and is given a tab number, which decides the
 * page's texts and the member that keeps its drop-down list. The confirm button hands the same
 * number to new_func_ok, so only the list on its own page is read. The running program keeps its
 * theme.
 */
#include "shell/ui_theme_window.h"

#include "core/global_variable.h"
#include "core/text_compare.h"
#include "core/translation_ui.h"
#include "shell/ui_themes.h"
#include "widgets/ui_secondary_window.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa {

Theme_Window::Theme_Window(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(translation(QStringLiteral("选择主题")));
    auto *layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    const GlobalVariable &gv = global_variable();
    tabs_->addTab(make_tab(0, gv.internal_themes), translation(QStringLiteral("使用内置主题")));
    tabs_->addTab(make_tab(1, gv.other_themes), translation(QStringLiteral("使用第三方主题")));
    layout->addWidget(tabs_);
    secondary_window::set_up(this);
}

QWidget *Theme_Window::make_tab(int tab, const QStringList &names)
{
    auto *page = new QWidget(tabs_);
    auto *layout = new QVBoxLayout(page);
    // The configured theme and the one in use are shown separately because they can differ, for
    // example after a choice was confirmed and before the program is restarted.
    const QString configured = global_variable().user_configure_data.text(QStringLiteral("theme"));
    layout->addWidget(secondary_window::text_line(
        translation(QStringLiteral("当前使用的主题为：")) + ui_themes::theme_in_use(), page));
    layout->addWidget(
        secondary_window::text_line(translation(QStringLiteral("设置中的主题为：")) + configured, page));
    layout->addWidget(secondary_window::text_line(translation(QStringLiteral(" (关闭程序，重新打开后生效)")), page));
    // Lines that name files are not wrapped: the window widens to show
    // them whole (a wrapped label in a tab can lose its last line).
    const auto file_lines = [page](const QString &text) {
        QLabel *label = secondary_window::text_line(text, page);
        label->setWordWrap(false);
        return label;
    };
    // A configured theme that could not be used at start says why here too.
    if (const QString problem = ui_themes::start_problem(); !problem.isEmpty())
        layout->addWidget(file_lines(problem));
    layout->addWidget(secondary_window::empty_line(page));
    if (tab == 0) {
        layout->addWidget(secondary_window::text_line(translation(QStringLiteral("选择内置主题：")), page));
    } else {
        // Only themes whose file is there are offered; where the files go.
        layout->addWidget(file_lines(translation(QStringLiteral("主题文件放在这两个文件夹中（先找前一个）："))
                                     + QStringLiteral("\n")
                                     + QDir::toNativeSeparators(ui_themes::other_theme_folders().join(QLatin1Char('\n')))));
        layout->addWidget(secondary_window::text_line(translation(QStringLiteral("选择第三方主题：")), page));
    }
    auto *chooser = new QComboBox(page);
    // The names come in as a const list from the global state, so a copy is sorted and the shared
    // order stays as it is.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), code_point_less);
    chooser->addItems(sorted);
    // A filled QComboBox would otherwise start on its first item, and confirming without a choice
    // would store that theme. With -1, new_func_ok returns early instead.
    chooser->setCurrentIndex(-1);
    layout->addWidget(chooser);
    auto *ok = new QPushButton(translation(QStringLiteral("确认")), page);
    ok->setAutoDefault(false);
    layout->addWidget(ok, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(ok, &QPushButton::clicked, this, [this, tab] { new_func_ok(tab); });
    (tab == 0 ? builtin_ : additional_) = chooser;
    return page;
}

void Theme_Window::new_func_ok(int tab)
{
    const QComboBox *chooser = new_ui_chooser(tab);
    // Without a chooser or a selection nothing is stored and the dialog stays open.
    if (!chooser || chooser->currentIndex() < 0)
        return;
    global_variable().user_configure_data.set(QStringLiteral("theme"), ConfigValue::text(chooser->currentText()));
    close();
}

} // namespace vexa
