#pragma once

#include <QString>

class QDialog;
class QLabel;
class QWidget;

// Helpers shared by the small top-level windows opened from the menus.
namespace vexa::secondary_window {

// The parent that keeps a window above the main window (none before the
// main window exists).
QWidget *owner();

// Size, resizing and window flags common to these windows: 400 by 300,
// resizable, kept above the main window.
void set_up(QDialog *window);

// Shows the window without blocking the rest of the program and returns
// once the user has closed it, the window is destroyed, or the program is
// ending. Meanwhile every other window keeps working: this runs a local
// event loop, it does not make the window modal.
void show_and_wait(QWidget *window);

// Raises a window again after a chooser or a message box closed.
void bring_back(QWidget *window);

// A blank line of one text line's height, used as spacing between rows.
QLabel *empty_line(QWidget *parent);

// A label that wraps long texts instead of widening the window.
QLabel *text_line(const QString &text, QWidget *parent);

} // namespace vexa::secondary_window
