#pragma once

#include <QPointer>
#include <QString>

#include <utility>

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

// Owns a secondary window for the caller that waits on it. The window has
// the main window as its parent, so it may already be gone with it when
// the program ends during the wait; it is then not deleted twice.
template<typename Window> class Owned
{
public:
    template<typename... Args> explicit Owned(Args &&...args) : window_(new Window(std::forward<Args>(args)...)) {}
    ~Owned() { delete window_.data(); }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;

    Window *get() const { return window_.data(); }
    Window *operator->() const { return window_.data(); }
    explicit operator bool() const { return !window_.isNull(); }

private:
    QPointer<Window> window_;
};

} // namespace vexa::secondary_window
