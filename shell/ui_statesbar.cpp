/*
 * Shows the state of the game list in a row of sunken labels, driven mostly by the event bus. The
 * constructor builds the labels and the message timer before it binds the handlers, since these
 * write to them. The list count travels as a property of the event's sender, while the current
 * entry and the short message are read from the global state when their events arrive.
 * current_game_summary composes the entry's text from the audit verdict and the machine data.
 */
#include "shell/ui_statesbar.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "launch/rom_audit_state.h"
#include "widgets/event_bus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSizeGrip>
#include <QTimer>
#include <QVariant>

namespace vexa {

namespace {

// Callers pass the horizontal alignment alone; the vertical centring is added here. The name
// becomes the Qt object name, by which the label can be found or styled.
QLabel *field(QWidget *parent, const char *name, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMargin(1);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The label comes in untranslated and is translated at each call. A count of 1234 gives the label
// followed by "1234 . ".
QString count_text(const char *label, qint64 count)
{
    return translation(QString::fromUtf8(label)) + QString::number(count) + QStringLiteral(" . ");
}

} // namespace

StatesBar::StatesBar(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    total_ = field(this, "total", Qt::AlignLeft);
    list_number_ = field(this, "list_number", Qt::AlignLeft);
    // The count fields keep their width while they are empty.
    list_number_->setMinimumWidth(
        list_number_->fontMetrics().horizontalAdvance(count_text(translation_noop("列表数量："), 100000)) + 8);
    current_game_ = field(this, "current_game", Qt::AlignLeft);
    // A long entry text must not widen the window.
    current_game_->setMinimumWidth(50);
    // Ignored makes the layout disregard the text's own width, and the stretch of 1 below gives
    // this field the space the others leave.
    current_game_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message_ = field(this, "message", Qt::AlignRight);
    // Room for the sample text is reserved even while the field is empty, so a message no wider
    // than that does not shift the other fields.
    message_->setMinimumWidth(message_->fontMetrics().horizontalAdvance(QStringLiteral("+0000")) + 8);
    row->addWidget(total_);
    row->addWidget(list_number_);
    row->addWidget(current_game_, 1);
    row->addWidget(message_);
    row->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);

    clear_message_ = new QTimer(this);
    clear_message_->setSingleShot(true);
    clear_message_->setInterval(short_message_ms);
    connect(clear_message_, &QTimer::timeout, message_, &QLabel::clear);

    EventBus &bus = event_bus();
    // Without a sender, or without the property on it, the last count stays on display.
    bus.bind_exclusive(QString::fromLatin1(events::CurrentGameListNumber), this, [this](QObject *sender) {
        // The table sets this attribute right before it posts.
        const QVariant number = sender ? sender->property("new_var_data_for_CurrentGameListNumber") : QVariant();
        if (number.isValid())
            new_func_show_list_number(number.toLongLong());
    });
    bus.bind_shared(QString::fromLatin1(events::CurrentGame), this, [this](QObject *) { new_func_show_current_game(); });
    // The summary contains the audit verdict, so new audit results can change the text while the
    // current entry stays the same.
    bus.bind_shared(QString::fromLatin1(events::AuditResultsChanged), this,
                    [this](QObject *) { new_func_show_current_game(); });
    bus.bind_exclusive(QString::fromLatin1(events::ShortTimeInfo), this,
                       [this](QObject *) { new_func_show_short_time_info(global_variable().short_time_info); });
}

void StatesBar::new_func_set_total(qint64 count)
{
    total_->setText(count_text(translation_noop("总数量："), count));
}

void StatesBar::new_func_show_list_number(qint64 count)
{
    list_number_->setText(count_text(translation_noop("列表数量："), count));
}

void StatesBar::new_func_show_current_game()
{
    const std::optional<QString> &id = global_variable().current_item;
    current_game_->setText(id ? current_game_summary(*id) : QString());
}

void StatesBar::new_func_show_short_time_info(const QString &text)
{
    // A timer still running for the previous message would clear the new one too early. With
    // messages at 0 ms and 800 ms, the second is cleared at about 1800 ms. For a search error the
    // timer then simply stays stopped.
    clear_message_->stop();
    message_->setText(text);
    // A search's error stays until the search text changes (the toolbar
    // then sends an empty message); any other message is short-lived.
    if (text.isEmpty() || text != global_variable().search_error)
        clear_message_->start();
}

// Adds what is known about the entry step by step and returns early where data is lacking: the id
// alone without a loaded data set, the id and any verdict when the machine data has no row for it.
// An entry "pacman" with only cloneof filled, as "puckman", and no verdict gives "pacman |
// 主版本：puckman" before translation.
QString current_game_summary(const QString &id)
{
    QString text = id;
    const GlobalVariable &gv = global_variable();
    if (!gv.all_data)
        return text;
    // The verdict first: the fields after it may be cut off by the width.
    if (const std::optional<AuditVerdict> verdict = rom_audit_state().verdict(id))
        text += QStringLiteral(" | ") + audit_verdict_text(*verdict);
    const MachineDict &dict = gv.machine_dict();
    const int row = dict.row_of(id);
    if (row == MachineDict::npos)
        return text;
    static const std::pair<const char *, const char *> parts[] = {
        {"cloneof", translation_noop("主版本：")},
        {"romof", translation_noop("romof：")},
        {"status", translation_noop("模拟状态：")},
        {"savestate", translation_noop("存盘状态：")}};
    for (const auto &[column, label] : parts) {
        const auto col = gv.columns_index.constFind(QString::fromLatin1(column));
        // A column may be absent from the index or lie beyond the columns this data holds; either
        // way the part is skipped and the next one tried.
        if (col == gv.columns_index.constEnd() || *col >= dict.columns_count())
            continue;
        const QString &value = dict.value(row, *col);
        if (!value.isEmpty())
            text += QStringLiteral(" | ") + translation(QString::fromUtf8(label)) + value;
    }
    return text;
}

} // namespace vexa
