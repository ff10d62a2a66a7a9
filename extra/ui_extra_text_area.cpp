/*
 * Shows a document as read-only text in which some pieces can be clicked. Inserted links and
 * buttons carry an anchor name in their format; the mouse handlers read it back to pick the cursor
 * shape and to emit a signal with the line or label. The context menu opens from the press or the
 * release handler, depending on the platform, and its wrap entries lead back to new_func_set_wrap.
 * Copying replaces each button's placeholder character with its label.
 */
#include "extra/ui_extra_text_area.h"

#include "core/translation_ui.h"
#include "extra/ui_extra_source_button.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace vexa {

namespace {

// Anchors that mark the pieces a press acts on.
const QString link_anchor = QStringLiteral("vexa-source-link");
const QString button_anchor = QStringLiteral("vexa-source-button");

// On Linux a context menu opens when the button is released over the text,
// elsewhere when it is pressed; macOS uses the middle button.
#if defined(Q_OS_MACOS)
constexpr Qt::MouseButton menu_button = Qt::MiddleButton;
#else
constexpr Qt::MouseButton menu_button = Qt::RightButton;
#endif
#if defined(Q_OS_LINUX)
constexpr bool menu_on_release = true;
#else
constexpr bool menu_on_release = false;
#endif

} // namespace

Text_area::Text_area(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // Not reached with Tab, which walks the main window's controls; a click
    // gives the focus, so the copy keys reach a selection made with the mouse.
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    // A bar that is always there keeps the wrap width the same when the text grows longer than the
    // view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without tracking, move events arrive only while a button is held, and the cursor shape would
    // not follow the mouse over links.
    viewport()->setMouseTracking(true);
    // registerHandler takes no ownership, so the text area is made the handler's parent and
    // deletes it.
    document()->documentLayout()->registerHandler(Source_button_object::object_type, new Source_button_object(this));
    new_func_set_wrap(Wrap::Character);
}

void Text_area::new_func_set_wrap(Wrap wrap)
{
    // Kept so that the context menu can tick the mode in use.
    wrap_ = wrap;
    switch (wrap) {
    case Wrap::None:
        setLineWrapMode(QTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        break;
    case Wrap::Word:
        setLineWrapMode(QTextEdit::WidgetWidth);
        // A word longer than a line is broken inside, so no text runs out of a view that has no
        // horizontal bar.
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        break;
    case Wrap::Character:
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAnywhere);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        break;
    }
}

void Text_area::new_func_clear()
{
    clear();
    // clear() leaves the current format alone when the text cursor is already at the start, which
    // is where new_func_insert puts it, so the format is reset here.
    setCurrentCharFormat(QTextCharFormat());
}

void Text_area::new_func_insert(const extra_document_view::Pieces &pieces)
{
    using Kind = extra_document_view::Piece::Kind;
    // Pieces go after the text already there; to replace that text, new_func_clear has to be
    // called first.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Passed explicitly, because text inserted after a link would otherwise take over its
    // underline and anchor.
    const QTextCharFormat plain;
    for (const extra_document_view::Piece &piece : pieces) {
        switch (piece.kind) {
        case Kind::Text:
            cursor.insertText(piece.text, plain);
            break;
        case Kind::Source_link: {
            QTextCharFormat link;
            link.setFontUnderline(true);
            link.setAnchor(true);
            link.setAnchorHref(link_anchor);
            cursor.insertText(piece.text, link);
            break;
        }
        case Kind::Source_button: {
            QTextCharFormat button;
            button.setObjectType(Source_button_object::object_type);
            button.setProperty(Source_button_object::label_property, piece.text);
            button.setAnchor(true);
            button.setAnchorHref(button_anchor);
            // One placeholder character stands for the whole button. Its object type makes the
            // layout call the registered handler, and the label is kept only in the format.
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), button);
            break;
        }
        }
    }
    // The widget's own cursor is pushed along by text inserted at its position; this brings it and
    // the view back to the top.
    moveCursor(QTextCursor::Start);
}

// Built anew for each opening, so the ticks and the copy entry match the wrap mode and selection
// of that moment.
QMenu *Text_area::new_func_make_context_menu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    auto *group = new QActionGroup(menu);
    const struct
    {
        const char *label;
        Wrap wrap;
    } entries[] = {{translation_noop("不换行"), Wrap::None},
                   {translation_noop("以词换行"), Wrap::Word},
                   {translation_noop("以字符换行"), Wrap::Character}};
    for (const auto &entry : entries) {
        QAction *action = menu->addAction(translation(QString::fromUtf8(entry.label)));
        action->setCheckable(true);
        action->setChecked(wrap_ == entry.wrap);
        group->addAction(action);
        // The handler runs after this loop and its local table are gone, so the mode is captured
        // by value.
        const Wrap wrap = entry.wrap;
        connect(action, &QAction::triggered, this, [this, wrap] { new_func_set_wrap(wrap); });
    }
    menu->addSeparator();
    QAction *copy_action = menu->addAction(translation(QStringLiteral("复制")), this, &QTextEdit::copy);
    copy_action->setShortcut(QKeySequence::Copy);
    copy_action->setEnabled(textCursor().hasSelection());
    return menu;
}

void Text_area::open_context_menu(const QPoint &global)
{
    QMenu *menu = new_func_make_context_menu(this);
    // popup returns at once, so the menu cannot be a local object. This attribute deletes it on
    // closing; otherwise each opening would leave another child behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

void Text_area::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == menu_button) {
        if (!menu_on_release)
            open_context_menu(event->globalPosition().toPoint());
        // Accepted even where the menu waits for the release, so the press does not reach
        // QTextEdit or a parent.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const QString anchor = anchorAt(event->position().toPoint());
        if (anchor == link_anchor) {
            // The signal carries the whole paragraph around the link, not just the linked piece.
            QString line = cursorForPosition(event->position().toPoint()).block().text();
            line.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            event->accept();
            emit source_link_pressed(line);
            return;
        }
        if (anchor == button_anchor) {
            const QTextCursor cursor = cursorForPosition(event->position().toPoint());
            // The button is the character on either side of the cursor.
            QString label;
            // charFormat describes the character before the cursor, and cursorForPosition picks
            // the nearer edge. For a button that is character 10 within a line, a press on its
            // right half gives 11, which matches at once; one on its left half gives 10, so 11 is
            // tried next.
            for (int position : {cursor.position(), cursor.position() + 1}) {
                QTextCursor probe(document());
                probe.setPosition(position);
                const QTextCharFormat format = probe.charFormat();
                if (format.objectType() == Source_button_object::object_type) {
                    label = format.stringProperty(Source_button_object::label_property);
                    break;
                }
            }
            event->accept();
            if (!label.isEmpty())
                emit source_button_clicked(label);
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void Text_area::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == menu_button) {
        // Releasing outside the view opens nothing, so the user can still drag away from the menu.
        if (menu_on_release && viewport()->rect().contains(event->position().toPoint()))
            open_context_menu(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void Text_area::mouseMoveEvent(QMouseEvent *event)
{
    const QString anchor = anchorAt(event->position().toPoint());
    // Anchors are set only on links and buttons, so a non-empty name means the piece can be
    // clicked. The viewport gets the shape because it is the widget under the mouse.
    viewport()->setCursor(anchor.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    QTextEdit::mouseMoveEvent(event);
}

void Text_area::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse opens the menu by the buttons above; the menu key opens it
    // at the text cursor.
    if (event->reason() == QContextMenuEvent::Keyboard)
        open_context_menu(viewport()->mapToGlobal(cursorRect().center()));
    // Accepted for mouse requests too, so that neither QTextEdit nor a parent adds a second menu
    // to the one opened by the buttons.
    event->accept();
}

QMimeData *Text_area::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    // selectedText marks line ends with Unicode separators and buttons with the placeholder
    // character; the loop turns both into ordinary text.
    const QString selected = selection.selectedText();
    QString text;
    text.reserve(selected.size());
    const int start = selection.selectionStart();
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const QChar c = selected.at(i);
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            text += QLatin1Char('\n');
        } else if (c == QChar::ObjectReplacementCharacter) {
            QTextCursor probe(document());
            // The format is read from the character before the cursor, hence the + 1: with a
            // selection starting at 20 and i at 3, the button is character 23 and position 24
            // reads its format.
            probe.setPosition(start + static_cast<int>(i) + 1);
            text += probe.charFormat().stringProperty(Source_button_object::label_property);
        } else {
            text += c;
        }
    }
    auto *data = new QMimeData;
    // Only plain text is offered, so a paste carries no underline or anchor names along.
    data->setText(text);
    return data;
}

} // namespace vexa
