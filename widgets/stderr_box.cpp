#include "widgets/stderr_box.h"

#include "widgets/notice_box.h"

namespace vexa {

namespace {

constexpr int shown_lines = 30;

} // namespace

QMessageBox *show_stderr_box(const QString &text)
{
    QMessageBox *box = make_notice_box(QMessageBox::Critical, QStringLiteral("stderr"), text,
                                       QStringLiteral("stderr_box"));
    // MAME lists every missing file; a box taller than the screen would
    // hide its own button, and the last lines say why MAME gave up.
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > shown_lines) {
        box->setText(QStringLiteral("…\n") + lines.mid(lines.size() - shown_lines).join(QLatin1Char('\n')));
        box->setDetailedText(text);
    }
    present_notice_box(box);
    return box;
}

} // namespace vexa
