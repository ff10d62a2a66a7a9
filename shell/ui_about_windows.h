#pragma once

#include <QString>

#include <functional>

class QDialog;
class QTextEdit;
class QUrl;

// The windows and pages of the "其它" menu. Each window opens above the
// main window and returns when the user closes it; the manual's pages go to
// the system's browser and the call returns at once. Vexa has no web pages
// of its own: the entries for a release page and a source repository say
// so, and the manual is the one that ships with the program.
namespace vexa::about_windows {

// The windows, built but not shown (the openers below show and wait).
QDialog *make_about_window();
QDialog *make_donation_window();
QDialog *make_runtime_version_window();
QDialog *make_links_window();

// The working folder in use, as the about window shows it: `.vexa` beside
// the program, or the user's data folder.
QString settings_folder_shown();

// The text area of one of those windows.
QTextEdit *text_of(QDialog *window);

void about_window();
void donation_window();
void runtime_version_window();
void links_window();

// The shipped manual's page `page` (index.html and one page per guide),
// found where the program finds its shipped data.
QString shipped_manual_path(const QString &page = QStringLiteral("index.html"));
// The user's own manual, .vexa/docs/index.html.
QString user_manual_path();
// The manual "打开本地 使用说明" opens: the user's own when it is there,
// else the shipped one.
QString local_manual_path();

// Opens a page of the manual in the system's browser; tells the user, in
// the window, when the file is missing or the browser cannot be started.
void open_manual_page(const QString &path);
void open_local_manual();
// The entries without a page to open: they say so.
void no_release_page();
void no_repository_page();

// How a page reaches the browser; an empty function brings back the
// system's (tests put a recorder in its place).
using Opener = std::function<bool(const QUrl &url)>;
void set_opener(Opener opener);

} // namespace vexa::about_windows
