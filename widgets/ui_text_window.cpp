/*
 * Puts a text into a dialog built for one call and waits until it is closed. The second function
 * joins its lines and hands them to the first.
 */
#include "widgets/ui_text_window.h"

#include "widgets/ui__text_with_scrollbar.h"
#include "widgets/ui_secondary_window.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexa {

void show_text_window(const QString &title, const QString &text)
{
    secondary_window::Owned<QDialog> window(secondary_window::owner());
    window->setObjectName(QStringLiteral("text_window"));
    // This turns the dialog's own grip on, so it has to come before the call that turns it off.
    secondary_window::set_up(window.get());
    // The text brings its own grip, in the corner between its scrollbars.
    window->setSizeGripEnabled(false);
    if (!title.isEmpty())
        window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    Text_with_scrollbar::Options options;
    options.wrap = true;
    options.horizontal_scrollbar = true;
    options.size_grip = true;
    auto *view = new Text_with_scrollbar(options, window.get());
    view->new_ui_text()->document()->setDocumentMargin(10);
    view->new_ui_text()->setPlainText(text);
    layout->addWidget(view);
    secondary_window::show_and_wait(window.get());
}

void show_text_winodw(const QStringList &lines, const QString &title)
{
    QString text;
    // Each line gets a line end, so "a" and "b" become "a\nb\n" and the text ends with an empty
    // line.
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    show_text_window(title, text);
}

} // namespace vexa
