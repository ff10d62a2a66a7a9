#pragma once

#include <QMessageBox>
#include <QString>

namespace vexa {

// A message box that tells the user what failed, or what an action found,
// without blocking anything: it stays above the main window, the call
// returns at once, and the box goes away when the user closes it. Tests
// find the open ones by their object name.
QMessageBox *show_notice_box(QMessageBox::Icon icon, const QString &title, const QString &text,
                             const QString &object_name = QStringLiteral("notice_box"));

// The same box not shown yet, for a caller that adds to it first;
// present_notice_box shows and raises it.
QMessageBox *make_notice_box(QMessageBox::Icon icon, const QString &title, const QString &text,
                             const QString &object_name);
void present_notice_box(QMessageBox *box);

} // namespace vexa
