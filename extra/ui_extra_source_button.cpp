/*
 * Measures and paints a push button inside a text document in the widget's current style. The
 * document's layout asks for the size to reserve room and later has the button painted into that
 * room. Both steps read the label from the character format and build the same style option, so
 * size and drawing agree.
 */
#include "extra/ui_extra_source_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace vexa {

namespace {

QStyleOptionButton button_option(QWidget *widget, const QString &label)
{
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = label;
    // initFrom copies the text widget's own state; without these changes a focused text would give
    // its buttons a focus mark.
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    option.state &= ~QStyle::State_HasFocus;
    return option;
}

} // namespace

Source_button_object::Source_button_object(QWidget *widget) : QObject(widget), widget_(widget) {}

QSizeF Source_button_object::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QString label = format.stringProperty(label_property);
    const QStyleOptionButton option = button_option(widget_, label);
    const QSize text = widget_->fontMetrics().size(Qt::TextSingleLine, label);
    return widget_->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, widget_);
}

void Source_button_object::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                      const QTextFormat &format)
{
    QStyleOptionButton option = button_option(widget_, format.stringProperty(label_property));
    option.rect = rect.toRect();
    widget_->style()->drawControl(QStyle::CE_PushButton, &option, painter, widget_);
}

} // namespace vexa
