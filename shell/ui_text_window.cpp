/*
 * Shows a given text in a dialog of its own, filled completely before it appears, and keeps the
 * caller waiting in a nested event loop until it is closed.
 */
#include "shell/ui_text_window.h"

#include "shell/ui__text_with_scrollbar.h"
#include "shell/ui_secondary_window.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexa {

void show_text_window(const QString &title, const QString &text)
{
    secondary_window::Owned<QDialog> window(secondary_window::owner());
    // Has to run before the next call, because set_up switches the dialog's own size grip on.
    secondary_window::set_up(window.get());
    // The text brings its own grip, in the corner between its scrollbars.
    window->setSizeGripEnabled(false);
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    Text_with_scrollbar::Options options;
    options.horizontal_scrollbar = true;
    options.size_grip = true;
    auto *view = new Text_with_scrollbar(options, window.get());
    view->new_ui_text()->setPlainText(text);
    layout->addWidget(view);
    secondary_window::show_and_wait(window.get());
}

} // namespace vexa
