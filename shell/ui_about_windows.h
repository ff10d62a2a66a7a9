#pragma once

#include <QString>

class QDialog;
class QTextEdit;

// The windows and web pages of the "其它" menu. Each window opens above the
// main window and returns when the user closes it; the web entries hand
// their address to the system's browser and return at once.
namespace vexa::about_windows {

// Vexa's own pages.
inline constexpr auto release_page_address = "https://forum.vexa-frontend.org/t/vexa-releases";
inline constexpr auto repository_address = "https://github.com/vexa-frontend/vexa";
inline constexpr auto manual_address_1 = "https://vexa-frontend.github.io/manual/";
inline constexpr auto manual_address_2 = "https://vexa-frontend.gitlab.io/manual/";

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

// Opens an address in the system's web browser.
void open_address(const QString &address);
// Opens the local manual, .vexa/docs/index.html, when it exists.
void open_local_manual();
QString local_manual_path();

} // namespace vexa::about_windows
