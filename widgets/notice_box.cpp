/*
 * Builds and shows non-modal message boxes owned by the root window when there is one. Making and
 * presenting are separate steps, so a caller can change the box before it appears.
 */
#include "widgets/notice_box.h"

#include "core/global_variable.h"

namespace vexa {

QMessageBox *make_notice_box(QMessageBox::Icon icon, const QString &title, const QString &text,
                             const QString &object_name)
{
    QWidget *owner = global_variable().root_window.data();
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, owner);
    box->setObjectName(object_name);
    // Closing deletes the box, so a caller that keeps the pointer needs a QPointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Without an owner there is no window to stay above, so the box goes on top of all.
    if (!owner)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box;
}

void present_notice_box(QMessageBox *box)
{
    box->show();
    box->raise();
    box->activateWindow();
}

QMessageBox *show_notice_box(QMessageBox::Icon icon, const QString &title, const QString &text,
                             const QString &object_name)
{
    QMessageBox *box = make_notice_box(icon, title, text, object_name);
    present_notice_box(box);
    return box;
}

} // namespace vexa
