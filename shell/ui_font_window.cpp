/*
 * Edits the font of one role through two choosers, family and size. The constructor fills them and
 * preselects what the role uses now; new_func_ok reads them back and hands the result to
 * ui_fonts::set_font, which stores and applies it at once. The dialog keeps no copy of the
 * setting.
 */
#include "shell/ui_font_window.h"

#include "core/text_compare.h"
#include "core/translation_ui.h"
#include "widgets/ui_secondary_window.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace vexa {

Font_Window::Font_Window(ui_fonts::Role role, QWidget *parent) : QDialog(parent), role_(role)
{
    setWindowTitle(translation(QString::fromUtf8(ui_fonts::role_title(role))));
    const FontSetting current = ui_fonts::setting(role);
    const QString current_family = QFontInfo(ui_fonts::font(role)).family();

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(translation(QStringLiteral("字体选择")), this), 0, 0);
    family_ = new QComboBox(this);
    QStringList families = QFontDatabase::families();
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(families.begin(), families.end(), code_point_less);
    families.erase(std::unique(families.begin(), families.end()), families.end());
    family_->addItems(families);
    // A family missing from the list gives index -1 and leaves nothing chosen; new_func_ok then
    // keeps the role's family.
    family_->setCurrentIndex(families.indexOf(current_family));
    layout->addWidget(family_, 0, 1);

    layout->addWidget(new QLabel(translation(QStringLiteral("字体大小")), this), 1, 0);
    size_ = new QComboBox(this);
    // Each number is also stored as item data, which findData and new_func_ok rely on. A current
    // size outside -200 to 200, or 0, selects nothing, and the button then does nothing until a
    // size is picked.
    for (int size = -200; size <= 200; ++size)
        if (size != 0)
            size_->addItem(QString::number(size), size);
    size_->setCurrentIndex(size_->findData(current.size));
    layout->addWidget(size_, 1, 1);

    layout->addWidget(secondary_window::text_line(
                          translation(QStringLiteral("负整数，字体单位是像素；正整数，字体单位是 point")), this),
                      2, 0, 1, 2);
    ok_ = new QPushButton(translation(QStringLiteral("确定")), this);
    ok_->setAutoDefault(false);
    layout->addWidget(ok_, 3, 0, 1, 2, Qt::AlignLeft);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(1, 1);
    connect(ok_, &QPushButton::clicked, this, &Font_Window::new_func_ok);

    secondary_window::set_up(this);
}

void Font_Window::new_func_ok()
{
    if (size_->currentIndex() < 0)
        return;
    FontSetting chosen = ui_fonts::setting(role_);
    if (family_->currentIndex() >= 0)
        chosen.family = family_->currentText();
    chosen.size = size_->currentData().toInt();
    ui_fonts::set_font(role_, chosen);
}

} // namespace vexa
