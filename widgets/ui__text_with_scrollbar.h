#pragma once

#include <QFrame>

class QPlainTextEdit;
class QSizeGrip;

namespace vexa {

// A plain text with scrollbars for small windows that show output or
// lists: no undo, no frame, never takes keyboard focus. The window that
// owns it appends text; the user only reads, selects and copies.
class Text_with_scrollbar : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        bool wrap = false;
        bool horizontal_scrollbar = false;
        bool size_grip = false;   // only together with the horizontal scrollbar
        bool read_only = true;
    };

    explicit Text_with_scrollbar(QWidget *parent = nullptr);
    Text_with_scrollbar(const Options &options, QWidget *parent = nullptr);

    QPlainTextEdit *new_ui_text() const { return text_; }

    // Appends at the end (read-only texts too) and shows the end.
    void new_func_append(const QString &text);
    // Places a widget at a character position of the text; it moves with
    // the text as it scrolls. Returns false for a position outside the text.
    bool new_func_embed_widget(QWidget *widget, int position);

    QString new_func_text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place_embedded_widgets();

    QPlainTextEdit *text_ = nullptr;
    QSizeGrip *grip_ = nullptr;
    QList<QPair<QWidget *, int>> embedded_;
};

} // namespace vexa
