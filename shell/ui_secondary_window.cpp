#include "shell/ui_secondary_window.h"

#include "core/global_variable.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>

namespace vexa::secondary_window {

QWidget *owner()
{
    return global_variable().root_window.data();
}

void set_up(QDialog *window)
{
    // A dialog owned by the main window stays above it; without an owner
    // (no main window yet) it is asked to stay on top instead.
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint;
    if (!window->parentWidget())
        flags |= Qt::WindowStaysOnTopHint;
    window->setWindowFlags(flags);
    window->setSizeGripEnabled(true);
    window->resize(400, 300);
}

void show_and_wait(QDialog *window)
{
    QEventLoop loop;
    QObject::connect(window, &QDialog::finished, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

void bring_back(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

QLabel *empty_line(QWidget *parent)
{
    return new QLabel(QStringLiteral(" "), parent);
}

QLabel *text_line(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace vexa::secondary_window
