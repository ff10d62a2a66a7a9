#pragma once

#include <QDialog>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace vexa {

// The base of the small windows that list things to start (command files,
// BIOS sets): kept above the main window without blocking it, closed by
// Escape, and waited for by wait_until_closed(). In each list a double
// click on a row, or Return on the focused row, starts it with the main
// window hidden until the emulator ends; with Ctrl held the emulator is
// started and left to itself. The window stays open after a start.
class Launch_List_Window : public QDialog
{
    Q_OBJECT
public:
    // What a row starts; `hide` as above.
    using Start = std::function<void(QTreeWidgetItem *item, bool hide)>;

    explicit Launch_List_Window(QWidget *parent = nullptr);

    // Makes the rows of `tree` start with `start`.
    void bind_start(QTreeWidget *tree, Start start);

    // Shows the window with the keyboard focus on `focus` and returns when
    // the user has closed it; the rest of the program stays usable.
    void wait_until_closed(QWidget *focus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, Start> starts_;
};

} // namespace vexa
