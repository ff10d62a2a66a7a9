/*
 * Edits the extra_delay_time setting with a slider whose position is mirrored as text in a
 * read-only entry. The constructor loads the stored number and connects the two; new_func_confirm
 * reads the entry, not the slider, and writes the number back to the configuration in memory.
 */
#include "shell/ui_extra_delay_window.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "widgets/ui_secondary_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace vexa {

Extra_delay_window::Extra_delay_window(QWidget *parent) : QDialog(parent)
{
    secondary_window::set_up(this);
    setWindowTitle(translation(QStringLiteral("周边延迟时间设置")));
    auto *layout = new QGridLayout(this);

    qint64 value = global_variable().user_configure_data.number(QStringLiteral("extra_delay_time"));
    // Zero and negative numbers are no usable delay and are replaced by 50.
    if (value <= 0)
        value = 50;

    layout->addWidget(new QLabel(translation(QStringLiteral("周边延迟时间(毫秒):")), this), 0, 0);
    entry_ = new QLineEdit(this);
    entry_->setReadOnly(true);
    entry_->setText(QString::number(value));
    layout->addWidget(entry_, 0, 1);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(1, 1000);
    slider_->setFixedWidth(300);
    // Clamped while still 64 bits wide, so the cast to int cannot cut a huge number into an
    // unrelated one: 5000 puts the handle at 1000.
    slider_->setValue(static_cast<int>(std::clamp<qint64>(value, 1, 1000)));
    layout->addWidget(slider_, 1, 0, 1, 2);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int position) { entry_->setText(QString::number(qBound(1, position, 1000))); });

    auto *confirm = new QPushButton(translation(QStringLiteral("确定")), this);
    layout->addWidget(confirm, 2, 1, Qt::AlignRight);
    connect(confirm, &QPushButton::clicked, this, &Extra_delay_window::new_func_confirm);
    layout->setRowStretch(3, 1);
    resize(sizeHint().expandedTo(QSize(360, 140)));
}

void Extra_delay_window::new_func_confirm()
{
    bool ok = false;
    const int value = entry_->text().toInt(&ok);
    // Text that is not a whole number in int range leaves the setting untouched.
    if (ok)
        global_variable().user_configure_data.set(QStringLiteral("extra_delay_time"), ConfigValue::integer(value));
}

} // namespace vexa
