/*
 * Wraps a QPlainTextEdit in a frame, so that callers can append output and pin widgets to
 * character positions in the text. The view's update signal and its viewport's resizes both lead
 * to place_embedded_widgets(), which turns the stored positions back into pixels. Embedding a
 * widget adds to that list and shifts the entries behind it.
 */
#include "widgets/ui__text_with_scrollbar.h"

#include <QEvent>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTextBlock>
#include <QTextCursor>

namespace vexa {

Text_with_scrollbar::Text_with_scrollbar(QWidget *parent) : Text_with_scrollbar(Options{}, parent) {}

Text_with_scrollbar::Text_with_scrollbar(const Options &options, QWidget *parent) : QFrame(parent)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("new_ui_text"));
    text_->setUndoRedoEnabled(false);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setReadOnly(options.read_only);
    text_->setLineWrapMode(options.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(options.horizontal_scrollbar ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
    if (options.read_only)
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text_, 0, 0);

    if (options.horizontal_scrollbar && options.size_grip) {
        // The corner between both scrollbars holds the grip, as in the
        // bottom-right corner of a window.
        grip_ = new QSizeGrip(text_);
        text_->setCornerWidget(grip_);
    }
    text_->viewport()->installEventFilter(this);
    connect(text_, &QPlainTextEdit::updateRequest, this, [this] { place_embedded_widgets(); });
}

void Text_with_scrollbar::new_func_append(const QString &text)
{
    QScrollBar *bar = text_->verticalScrollBar();
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    // Read-only only stops the user; the program's own edits go through.
    cursor.insertText(text);
    bar->setValue(bar->maximum());
}

bool Text_with_scrollbar::new_func_embed_widget(QWidget *widget, int position)
{
    // characterCount() includes the closing paragraph mark, so an empty text has a count of 1 and
    // still accepts position 0.
    if (!widget || position < 0 || position > text_->document()->characterCount() - 1)
        return false;
    // A run of blanks as wide as the widget keeps the text beside it clear.
    const int blank = qMax(1, text_->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    // With a hint of 50 pixels and blanks of 4 this gives 50 / 4 + 1 = 13 blanks, 52 pixels; the
    // extra one makes up for the division rounding down.
    const int blanks = widget->sizeHint().width() / blank + 1;
    QTextCursor cursor(text_->document());
    cursor.setPosition(position);
    cursor.insertText(QString(blanks, QLatin1Char(' ')));
    // The blanks push later text along, so widgets at or after this position take the same shift.
    // The new entry is added afterwards and keeps its own position.
    for (auto &entry : embedded_) {
        if (entry.second >= position)
            entry.second += blanks;
    }
    // cursorRect() answers in viewport coordinates, so move() needs the viewport as the parent.
    widget->setParent(text_->viewport());
    embedded_.append({widget, position});
    widget->show();
    place_embedded_widgets();
    return true;
}

QString Text_with_scrollbar::new_func_text() const
{
    return text_->toPlainText();
}

void Text_with_scrollbar::place_embedded_widgets()
{
    for (const auto &[widget, position] : embedded_) {
        QTextCursor cursor(text_->document());
        // The text can be replaced by a shorter one through new_ui_text(); a stored position past
        // its end is held at the last valid one.
        cursor.setPosition(qMin(position, text_->document()->characterCount() - 1));
        const QRect rect = text_->cursorRect(cursor);
        widget->move(rect.left(), rect.top());
    }
}

bool Text_with_scrollbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text_->viewport() && event->type() == QEvent::Resize)
        place_embedded_widgets();
    return QFrame::eventFilter(watched, event);
}

} // namespace vexa
