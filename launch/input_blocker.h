#pragma once

#include <QObject>

namespace vexa {

// While an Input_Blocker lives, no keyboard, mouse, wheel, touch or tablet
// input from the window system reaches any window of the program, and a
// close request from the window system is refused: the GUI thread waits for
// a job or another program and must not be driven meanwhile. Everything
// else (painting, timers, process output) goes on. Input is consumed, not
// queued, so nothing typed or clicked during the wait fires afterwards.
// Blockers may nest; each removes only itself.
class Input_Blocker : public QObject
{
    Q_OBJECT
public:
    Input_Blocker();
    ~Input_Blocker() override;

    // Input and close requests refused so far, for the wait's own tests.
    int refused() const { return refused_; }

    // A window the user must answer during the wait (whether to stop it):
    // input to `object`, to what it holds and to `handle` (its window in
    // the window system) goes through until stop_letting_through().
    static void let_through(QObject *object, QObject *handle);
    static void stop_letting_through(QObject *object);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool let_through_to(QObject *watched);
    int refused_ = 0;
};

} // namespace vexa
