#include "widgets/stderr_box.h"

#include "core/global_variable.h"

#include <QMessageBox>

namespace vexa {

namespace {

constexpr int shown_lines = 30;

} // namespace

QMessageBox *show_stderr_box(const QString &text)
{
    QWidget *owner = global_variable().root_window.data();
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("stderr"), text, QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("stderr_box"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    if (!owner)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // MAME lists every missing file; a box taller than the screen would
    // hide its own button, and the last lines say why MAME gave up.
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > shown_lines) {
        box->setText(QStringLiteral("…\n") + lines.mid(lines.size() - shown_lines).join(QLatin1Char('\n')));
        box->setDetailedText(text);
    }
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

} // namespace vexa
