#include "shell/ui_text_window.h"

#include "shell/ui_secondary_window.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexa {

void show_text_window(const QString &title, const QString &text)
{
    QDialog window(secondary_window::owner());
    secondary_window::set_up(&window);
    window.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QPlainTextEdit(&window);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setPlainText(text);
    layout->addWidget(view);
    window.exec();
}

} // namespace vexa
