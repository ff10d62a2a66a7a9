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

// Shows a window without blocking the others and returns once it has been
// closed, running the events of the whole program meanwhile.
void show_and_wait(QDialog *window);

// Raises a window again after a chooser or a message box closed.
void bring_back(QWidget *window);

// A blank line of one text line's height, used as spacing between rows.
QLabel *empty_line(QWidget *parent);

// A label that wraps long texts instead of widening the window.
QLabel *text_line(const QString &text, QWidget *parent);

} // namespace vexa::secondary_window
