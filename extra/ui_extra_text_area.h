#pragma once

#include "extradata/extra_document_view.h"

#include <QTextEdit>

class QMenu;

namespace vexa {

// The read-only text of the extra panel's text viewers: no undo, no frame,
// a vertical scrollbar and, only while lines are not wrapped, a horizontal
// one. It takes the keyboard focus only when clicked, so that what the user
// selected can be copied with the platform's copy keys (Ctrl+C). Inserts a document's pieces: plain text, a source-file
// link (underlined, opens on a press) and a source-file button, which sits
// in the text flow like a character, so it covers no text and copies as
// its label.
class Text_area : public QTextEdit
{
    Q_OBJECT
public:
    enum class Wrap { None, Word, Character };

    explicit Text_area(QWidget *parent = nullptr);

    void new_func_set_wrap(Wrap wrap);
    Wrap new_var_wrap() const { return wrap_; }

    void new_func_clear();
    void new_func_insert(const extra_document_view::Pieces &pieces);

    // The context menu, built on demand: the three wrap modes, then "复制"
    // (enabled while text is selected).
    QMenu *new_func_make_context_menu(QWidget *parent);

signals:
    // A press on a source-file link: the whole text line under the pointer.
    void source_link_pressed(const QString &line);
    // A click on the source-file button: its label.
    void source_button_clicked(const QString &name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void open_context_menu(const QPoint &global);

    Wrap wrap_ = Wrap::Character;
};

} // namespace vexa
