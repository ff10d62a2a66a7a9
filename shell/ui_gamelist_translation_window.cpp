/*
 * Lets the user load game-name translations from the default file or from a chosen path. Both
 * buttons end in new_func_read_file, which checks the file, applies it to the data set in memory,
 * redraws the shown table, saves the cache and closes the dialog. Warnings go through a
 * replaceable function, set to a message box by the constructor.
 */
#include "shell/ui_gamelist_translation_window.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "data/translation_reload.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Push buttons in a QDialog are auto-default unless told otherwise, and Return in the path entry
// would then press one of them.
QPushButton *button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace

Gamelist_Translation_Window::Gamelist_Translation_Window(QWidget *parent) : QDialog(parent)
{
    const QString title = translation(QStringLiteral("导入翻译文件"));
    setWindowTitle(title);
    // The title is captured by value because the function outlives the constructor.
    new_var_warning_ = [title](QWidget *window, const QString &text) {
        QMessageBox::warning(window, title, text);
    };

    const QString default_file =
        QDir::toNativeSeparators(filepath::translation_file(global_variable().gamelist_type));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(secondary_window::empty_line(this));
    layout->addWidget(secondary_window::text_line(translation(QStringLiteral("默认翻译文件：")) + default_file, this));
    layout->addWidget(
        secondary_window::text_line(translation(QStringLiteral("默认翻译文件，文字编码为：utf_8_bom")), this));
    auto *read_default = button(translation(QStringLiteral("读取默认翻译文件")), this);
    layout->addWidget(read_default);
    layout->addWidget(secondary_window::empty_line(this));
    layout->addWidget(secondary_window::text_line(translation(QStringLiteral("另外选择翻译文件:")), this));

    auto *choose_row = new QHBoxLayout;
    auto *choose = button(translation(QStringLiteral("选择")), this);
    new_ui_path_ = new QLineEdit(this);
    choose_row->addWidget(choose);
    choose_row->addWidget(new_ui_path_, 1);
    layout->addLayout(choose_row);

    auto *read_chosen = button(translation(QStringLiteral("读取指定翻译文件")), this);
    layout->addWidget(read_chosen);
    layout->addWidget(secondary_window::empty_line(this));
    layout->addWidget(secondary_window::text_line(translation(QStringLiteral("编码提示：")), this));
    layout->addWidget(
        secondary_window::text_line(translation(QStringLiteral("将文本保存为 utf-8 带 bom ，可以包含多国文字")), this));
    layout->addStretch(1);

    connect(read_default, &QPushButton::clicked, this, &Gamelist_Translation_Window::new_func_read_default_file);
    connect(choose, &QPushButton::clicked, this, &Gamelist_Translation_Window::new_func_choose_file);
    connect(read_chosen, &QPushButton::clicked, this, &Gamelist_Translation_Window::new_func_read_chosen_file);

    secondary_window::set_up(this);
}

// Works out the path afresh from the list kind and ignores whatever the path entry holds.
void Gamelist_Translation_Window::new_func_read_default_file()
{
    new_func_read_file(filepath::translation_file(global_variable().gamelist_type));
}

void Gamelist_Translation_Window::new_func_read_chosen_file()
{
    new_func_read_file(new_ui_path_->text());
}

void Gamelist_Translation_Window::new_func_choose_file()
{
    // A cancelled dialog returns an empty string, and the path typed or chosen earlier is then
    // kept. The window is brought back in both cases.
    const QString path = QFileDialog::getOpenFileName(this, QString(), QDir::currentPath());
    if (!path.isEmpty())
        new_ui_path_->setText(QDir::toNativeSeparators(path));
    secondary_window::bring_back(this);
}

void Gamelist_Translation_Window::new_func_read_file(const QString &path)
{
    GlobalVariable &gv = global_variable();
    // Gives the reference below a lasting empty table to bind to when no data set is installed, so
    // the check can run without one.
    static const MachineDict no_rows;
    const MachineDict &rows = gv.all_data ? gv.all_data->machine_dict : no_rows;
    // The check comes before any change: a refused file leaves the data set as it was and the
    // dialog open for another try.
    const TranslationFileCheck check = check_translation_file(path, rows);
    if (!check.ok) {
        new_func_warn(check.warning);
        return;
    }
    apply_translation_to_data_set(gv, check.table);
    // The redraw hook may be unset, in which case the new names are applied without a redraw.
    if (misc_funcs().redraw_showing_table)
        misc_funcs().redraw_showing_table();
    // The translation is in use either way; the user only has to know that
    // it will not be there after a restart.
    if (!save_installed_data_set(gv))
        new_func_warn(cache_save_failed_warning(gv));
    // Also reached after a failed save, since the translation is already applied in memory by
    // then.
    accept();
}

// With an empty sink the text is dropped, but the window is still brought back.
void Gamelist_Translation_Window::new_func_warn(const QString &text)
{
    if (new_var_warning_)
        new_var_warning_(this, text);
    secondary_window::bring_back(this);
}

} // namespace vexa
