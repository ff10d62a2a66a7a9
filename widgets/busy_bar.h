#pragma once

#include <QPointer>
#include <QProgressBar>

namespace vexa {

// The indeterminate progress bar that covers the bottom edge of the main
// window, over the status bar, while the GUI thread waits for a background
// job. It holds the mouse and keyboard grab for as long as it lives and
// follows the window's width when the window is resized.
class Busy_Bar : public QProgressBar
{
    Q_OBJECT
public:
    explicit Busy_Bar(QWidget *window);
    ~Busy_Bar() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> window_;
};

} // namespace vexa
