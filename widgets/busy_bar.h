#pragma once

#include "widgets/use_threading.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>

class QTimer;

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

    // Shows the job's text and counts, and turns Escape into the job's
    // cancel. Without text, counts or cancel the bar stays as it is. A job
    // that can be stopped also hears of a request to close the main window
    // while it runs: a box says that it runs and offers to stop it.
    void follow(const JobProgress &progress);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void show_progress();
    void ask_whether_to_stop();
    bool in_question(QObject *watched) const;

    QPointer<QWidget> window_;
    JobProgress progress_;
    QTimer *progress_timer_ = nullptr;
    QElapsedTimer started_;
    bool watching_keys_ = false;
    QPointer<QMessageBox> question_;
};

} // namespace vexa
