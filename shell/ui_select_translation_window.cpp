/*
 * Offers two ways to choose the interface language and records the result for the caller to read
 * after the dialog has closed. Either handler sets new_var_chosen_ before accept(), which ends the
 * dialog. Closing it in another way leaves the optional without a value.
 */
#include "shell/ui_select_translation_window.h"

#include "core/global_static_filepath.h"
#include "core/translation_ui.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

Select_Translation_Window::Select_Translation_Window(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(translation(QStringLiteral("界面翻译/UI translation")));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(secondary_window::empty_line(this));
    auto *chinese = new QPushButton(translation(QStringLiteral("中文 / Chinese")), this);
    layout->addWidget(chinese);
    layout->addWidget(secondary_window::empty_line(this));
    auto *other = new QPushButton(translation(QStringLiteral("选择其它翻译文件 / choose other translation file")), this);
    layout->addWidget(other);
    layout->addWidget(secondary_window::empty_line(this));
    layout->addWidget(secondary_window::text_line(translation(QStringLiteral("需关闭程序 / need close this application")), this));
    layout->addStretch(1);

    // Neither button may act on Enter by accident.
    chinese->setAutoDefault(false);
    other->setAutoDefault(false);
    connect(chinese, &QPushButton::clicked, this, &Select_Translation_Window::new_func_choose_chinese);
    connect(other, &QPushButton::clicked, this, &Select_Translation_Window::new_func_choose_file);

    secondary_window::set_up(this);
}

void Select_Translation_Window::new_func_choose_chinese()
{
    // An empty string inside the optional is a choice of its own, distinct from the optional
    // without a value that means nothing was chosen.
    new_var_chosen_ = QString();
    accept();
}

void Select_Translation_Window::new_func_choose_file()
{
    const QString folder = QDir(filepath::ui_translation_folder()).absolutePath();
    const QString filter = translation(QStringLiteral(".txt 文件")) + QStringLiteral(" (*.txt)");
    const QString path = QFileDialog::getOpenFileName(this, QString(), folder, filter);
    // A cancelled chooser returns an empty path. Recording it would count as choosing the built-in
    // texts, so the dialog stays open with its choice unchanged and comes back to the front.
    if (path.isEmpty()) {
        secondary_window::bring_back(this);
        return;
    }
    new_var_chosen_ = path;
    accept();
}

} // namespace vexa
