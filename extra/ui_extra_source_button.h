#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QWidget;

namespace vexa {

// Draws a push button as a character of a text document, labelled with the
// text kept in its format, so the button flows with the text instead of
// lying over it. The text widget that owns the document handles the click.
class Source_button_object : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int object_type = QTextFormat::UserObject + 1;
    // The format property that holds the button's label.
    static constexpr int label_property = QTextFormat::UserProperty + 1;

    explicit Source_button_object(QWidget *widget);

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

private:
    QWidget *widget_;
};

} // namespace vexa
