/*
 * Builds a dialog from the top down: each add call appends to the main layout, so the order of a
 * derived window's calls is the order on screen. Boxes go into a separate scrolled layout and are
 * recorded twice, in a list that keeps their order and in a hash that finds them by key.
 */
#include "gamelist/ui_small_window_check_boxes.h"

#include "widgets/ui_secondary_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vexa {

Check_Box_Window::Check_Box_Window(const QString &title, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    layout_ = new QVBoxLayout(this);
    secondary_window::set_up(this);
}

QPushButton *Check_Box_Window::add_confirm_button(const QString &text)
{
    auto *button = new QPushButton(text, this);
    // Keeps Enter from pressing the button merely because it has the focus.
    button->setAutoDefault(false);
    layout_->addWidget(button, 0, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this, [this] { new_func_confirm(); });
    return button;
}

void Check_Box_Window::add_label(const QString &text)
{
    layout_->addWidget(secondary_window::text_line(text, this));
}

void Check_Box_Window::add_separator()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout_->addWidget(line);
}

void Check_Box_Window::add_box_list()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    box_layout_ = new QVBoxLayout(inner);
    box_layout_->setContentsMargins(0, 0, 0, 0);
    // This stretch stays the last entry and pushes the boxes to the top; add_box relies on it
    // being there.
    box_layout_->addStretch(1);
    scroll->setWidget(inner);
    layout_->addWidget(scroll, 1);
}

// Creates the list if the derived window has not done so. Each key may be added only once: a
// second box would replace the first in the hash, while the key would stand twice in keys_.
QCheckBox *Check_Box_Window::add_box(const QString &key, const QString &label, bool checked)
{
    if (!box_layout_)
        add_box_list();
    // "&" would mark a shortcut letter instead of showing.
    auto *check = new QCheckBox(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")),
                                box_layout_->parentWidget());
    check->setChecked(checked);
    // Before the closing stretch.
    box_layout_->insertWidget(box_layout_->count() - 1, check);
    keys_ << key;
    boxes_.insert(key, check);
    return check;
}

QStringList Check_Box_Window::checked_keys() const
{
    QStringList checked;
    for (const QString &key : keys_)
        if (boxes_.value(key)->isChecked())
            checked << key;
    return checked;
}

// The hash has no order; use checked_keys() where the shown order matters.
QHash<QString, bool> Check_Box_Window::box_states() const
{
    QHash<QString, bool> states;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        states.insert(it.key(), it.value()->isChecked());
    return states;
}

} // namespace vexa
