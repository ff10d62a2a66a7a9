/*
 * Builds a row of buttons, an id label and a search box, and turns clicks and keys into events on
 * the shared bus. A handler stores its text in a payload field, then post_event() copies the
 * payloads into properties and posts with the toolbar as sender. In the other direction, the
 * current-game event refreshes the id that the label shows and that "find again" sends. Keys typed
 * in the search box pass through eventFilter(), which uses the same search and clear handlers as
 * the buttons and adds the quick jumps.
 */
#include "shell/ui_toolbar.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "widgets/event_bus.h"
#include "widgets/table_event_payloads.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace vexa {

ToolBar::ToolBar(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);

    // The pointer is captured, not a copy of the name, so the names passed here must live as long
    // as the buttons, as constants do.
    auto post = [this](const char *event) {
        return [this, event] { post_event(event); };
    };
    row->addWidget(add_button(translation(QStringLiteral("1/2/3")), "columns_to_show", post(events::GameListChangeColumnsToShow)));
    row->addWidget(
        add_button(translation(QStringLiteral("分组/不分组")), "group_mode", post(events::GamelistChangeGroupMode)));
    row->addWidget(add_button(translation(QStringLiteral("定位到")), "find_again", post(events::FindItemById)));

    // Ten characters wide, in the font it has (the font window may change
    // it); a longer id is cut off at the label's edge.
    current_id_ = new QLabel(this);
    current_id_->setObjectName(QStringLiteral("current_id"));
    current_id_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fit_current_id_width();
    current_id_->installEventFilter(this);
    current_id_->setFrameShape(QFrame::StyledPanel);
    current_id_->setFrameShadow(QFrame::Sunken);
    row->addWidget(current_id_);

    row->addSpacing(6);
    row->addWidget(new QLabel(translation(QStringLiteral("搜索栏:")), this));

    search_box_ = new QLineEdit(this);
    search_box_->setObjectName(QStringLiteral("search_box"));
    search_box_->setAlignment(Qt::AlignLeft);
    search_box_->setFocusPolicy(Qt::ClickFocus);
    search_box_->setMinimumWidth(160);
    search_box_->installEventFilter(this);
    // textChanged also fires for changes made by code, so clearing the box ends a shown error too.
    connect(search_box_, &QLineEdit::textChanged, this, [this] { new_func_forget_search_error(); });
    row->addWidget(search_box_, 1);

    row->addWidget(add_button(translation(QStringLiteral("搜索")), "search", [this] { new_func_search(false); }));
    row->addWidget(
        add_button(translation(QStringLiteral("正则搜索")), "search_regular", [this] { new_func_search(true); }));
    row->addWidget(add_button(translation(QStringLiteral("清空")), "search_clear", [this] { new_func_clear(); }));

    event_bus().bind_shared(QString::fromLatin1(events::CurrentGame), this, [this](QObject *) { on_current_game(); });
}

QToolButton *ToolBar::add_button(const QString &text, const char *object_name, std::function<void()> action)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(object_name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons take no keyboard focus, so it stays where it was when one is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, std::move(action));
    return button;
}

void ToolBar::new_func_search(bool regular)
{
    const QString text = search_box_->text();
    if (text.isEmpty())
        return;
    // Blanks alone are removed from the box and nothing is posted. Other text goes out untrimmed,
    // so a leading blank is part of the search.
    if (text.trimmed().isEmpty()) {
        search_box_->clear();
        return;
    }
    new_var_data_for_virtual_event_search = text;
    post_event(regular ? events::GameListSearchRegular : events::GameListSearch);
}

void ToolBar::new_func_forget_search_error()
{
    GlobalVariable &gv = global_variable();
    // Without this check each typed character would post an event.
    if (gv.search_error.isEmpty())
        return;
    // Both texts are emptied before the event, so receivers that read them find nothing left to
    // show.
    gv.search_error.clear();
    gv.short_time_info.clear();
    post_event(events::ShortTimeInfo);
}

void ToolBar::post_event(const char *event)
{
    // Receivers read the payload from the sender's properties.
    setProperty(payload::search, new_var_data_for_virtual_event_search);
    // The payloads are published together whatever the event is, so those it does not concern may
    // still hold older values.
    setProperty(payload::find_item_by_id, new_var_data_for_FindItemById);
    setProperty(payload::quick_jump, new_var_data_for_virtual_event_quick_jump);
    event_bus().post(QString::fromLatin1(event), this);
}

void ToolBar::new_func_clear()
{
    // This can post ShortTimeInfo through textChanged, ahead of the clear event. The payload of
    // the last search is not reset.
    search_box_->clear();
    post_event(events::GameListSearchClear);
}

void ToolBar::new_func_quick_jump(bool reverse)
{
    const QString text = search_box_->text().trimmed();
    if (text.isEmpty())
        return;
    new_var_data_for_virtual_event_quick_jump = text;
    post_event(reverse ? events::GameList_Quick_Jump_Reverse : events::GameList_Quick_Jump);
}

void ToolBar::on_current_game()
{
    // The id is read from the shared state, so that must be set before the event is posted. With
    // no current item the label and the payload become empty.
    const std::optional<QString> &id = global_variable().current_item;
    new_var_data_for_FindItemById = id.value_or(QString());
    current_id_->setText(new_var_data_for_FindItemById);
}

void ToolBar::fit_current_id_width()
{
    // With a font whose "0" is 8 pixels wide this is 8 * 10 + 6 = 86 pixels.
    current_id_->setFixedWidth(current_id_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 6);
}

bool ToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == current_id_ && event->type() == QEvent::FontChange)
        fit_current_id_width();
    if (watched != search_box_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl with Enter searches by regular expression. Returning true keeps the key from the
        // line edit itself.
        new_func_search(key->modifiers().testFlag(Qt::ControlModifier));
        return true;
    case Qt::Key_Down:
        new_func_quick_jump(false);
        return true;
    case Qt::Key_Up:
        new_func_quick_jump(true);
        return true;
    case Qt::Key_Escape:
        // With an interval of 400 ms, presses at 0, 600 and 800 ms clear at 800: the second came
        // too late and started a new wait. Invalidating makes the next press a first one again.
        if (last_escape_.isValid() && last_escape_.elapsed() <= QApplication::doubleClickInterval()) {
            last_escape_.invalidate();
            new_func_clear();
        } else {
            last_escape_.start();
        }
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace vexa
