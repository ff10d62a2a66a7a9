/*
 * Two small dialogs edit table measurements held in the user configuration: a drop-down list for
 * the height of the rows or the header, and a text entry with step buttons for the icon width.
 * Each constructor fills its control from the configuration. The confirm handler stores the choice
 * under the same key and then calls the matching ui_appearance function, which is passed no value,
 * so the store has to come first. Nothing here closes a dialog or writes the configuration to
 * disk.
 */
#include "shell/ui_row_height_window.h"

#include "core/config_value.h"
#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "shell/ui_appearance.h"
#include "widgets/ui_secondary_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

ConfigRecord &config()
{
    return global_variable().user_configure_data;
}

// A push button in a QDialog is auto-default unless told otherwise, so Enter in the icon size
// entry would click one of the buttons.
QPushButton *plain_button(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

Row_Height_Window::Row_Height_Window(Which which, QWidget *parent) : QDialog(parent), which_(which)
{
    const QString title = which == Which::Rows ? translation(QStringLiteral("列表 行高度 设置"))
                                               : translation(QStringLiteral("列表 标题行 高度 设置"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(secondary_window::text_line(title, this));
    chooser_ = new QComboBox(this);
    // The items run from 0 without gaps, so an item's index equals its height; the preselection
    // below relies on that. A stored 24 selects index 24, while 250 or -3 falls back to index 0,
    // and confirming then stores 0.
    for (int h = 0; h <= 200; ++h)
        chooser_->addItem(QString::number(h), h);
    const qint64 current =
        config().number(which == Which::Rows ? QStringLiteral("row_height") : QStringLiteral("row_height_for_header"));
    chooser_->setCurrentIndex(current >= 0 && current <= 200 ? static_cast<int>(current) : 0);
    layout->addWidget(chooser_, 0, Qt::AlignLeft);
    layout->addWidget(secondary_window::text_line(translation(QStringLiteral("选择 0 的话，关闭程序，下次打开，回到默认值")), this));
    layout->addWidget(secondary_window::text_line(translation(QStringLiteral("选择其它的值，即时生效")), this));
    auto *ok = plain_button(translation(QStringLiteral("确定")), this);
    layout->addWidget(ok, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(ok, &QPushButton::clicked, this, &Row_Height_Window::new_func_ok);
    secondary_window::set_up(this);
}

void Row_Height_Window::new_func_ok()
{
    // With nothing selected the current data is an invalid QVariant, which toInt would turn into 0
    // and so store a height nobody chose.
    if (chooser_->currentIndex() < 0)
        return;
    const int height = chooser_->currentData().toInt();
    if (which_ == Which::Rows) {
        config().set(QStringLiteral("row_height"), ConfigValue::integer(height));
        ui_appearance::use_user_configure_row_height();
    } else {
        config().set(QStringLiteral("row_height_for_header"), ConfigValue::integer(height));
        ui_appearance::use_user_configure_row_height_for_header();
    }
}

Icon_Size_Window::Icon_Size_Window(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(translation(QStringLiteral("列表 图标 大小 设置")));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    entry_ = new QLineEdit(this);
    const qint64 size = config().number(QStringLiteral("icon_size"));
    // A stored 0 is shown as 16, so confirming without an edit stores 16.
    entry_->setText(QString::number(size == 0 ? 16 : size));
    row->addWidget(entry_);
    plus_ = plain_button(QStringLiteral(" + "), this);
    minus_ = plain_button(QStringLiteral(" - "), this);
    row->addWidget(plus_);
    row->addWidget(minus_);
    layout->addLayout(row);
    auto *ok = plain_button(translation(QStringLiteral("确定")), this);
    layout->addWidget(ok, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(plus_, &QPushButton::clicked, this, [this] { step(1); });
    connect(minus_, &QPushButton::clicked, this, [this] { step(-1); });
    connect(ok, &QPushButton::clicked, this, &Icon_Size_Window::new_func_ok);
    secondary_window::set_up(this);
}

// Works on the entry's text, so a typed number is the starting point and the configuration stays
// as it is until new_func_ok. From 3, " - " gives 2 and then stops. There is no upper stop here;
// new_func_ok checks the range.
void Icon_Size_Window::step(int by)
{
    const auto value = parse_whole_number(entry_->text().trimmed());
    if (!value)
        return;
    // The smallest width the button reaches is 2.
    if (by < 0 && *value <= 2)
        return;
    entry_->setText(QString::number(*value + by));
}

void Icon_Size_Window::new_func_ok()
{
    const auto value = parse_whole_number(entry_->text().trimmed());
    // Text that is not a whole number from 0 to 1000 changes nothing and leaves the entry as
    // typed. A typed 0 or 1 is accepted, although " - " does not go below 2.
    if (!value || *value < 0 || *value > 1000)
        return;
    config().set(QStringLiteral("icon_size"), ConfigValue::integer(*value));
    ui_appearance::use_user_configure_icon_width();
}

} // namespace vexa
