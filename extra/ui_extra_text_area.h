#pragma once

#include "extradata/extra_document_view.h"

#include <QTextEdit>

class QMenu;

namespace vexa {

// The read-only text of the extra panel's text viewers: no undo, no focus,
// no frame, a vertical scrollbar and, only while lines are not wrapped, a
// horizontal one. Inserts a document's pieces: plain text, a source-file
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

    // The context menu with the three wrap modes, built on demand.
    QMenu *new_func_make_wrap_menu(QWidget *parent);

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
    void open_wrap_menu(const QPoint &global);

    Wrap wrap_ = Wrap::Character;
};

} // namespace vexa
