#pragma once

#include <QDeadlineTimer>

#include <functional>

class QEventLoop;

namespace vexa {

// A wait on the GUI thread for something that ends on its own (another
// program, a job on a worker): a local event loop serves the program's
// events meanwhile, and the wait looks at `finished` each time it is woken
// (by wake(), or by its own time limit).
//
// Once the application has been asked to exit, no event loop runs again on
// this thread: every exec() returns at once. A wait then stops serving
// events and blocks on the thing itself through `block` (which waits for at
// most the given milliseconds, without burning the processor), so it still
// ends at its time limit or when the thing ends, and an unlimited wait is
// given `exit_limit_ms` more at most (-1: until the thing ends, for a job
// that owns the caller's data).
class Served_Wait
{
public:
    Served_Wait(std::function<bool()> finished, std::function<void(int msecs)> block, int exit_limit_ms);
    Served_Wait(const Served_Wait &) = delete;
    Served_Wait &operator=(const Served_Wait &) = delete;

    // Looks at `finished` again now (connect the thing's end to it).
    void wake();

    // Waits until `finished` or the deadline; true when finished.
    bool run(QDeadlineTimer deadline);

    // True once this wait found that no event loop can run any more.
    bool found_exiting() const { return exiting_; }

private:
    bool block_until(QDeadlineTimer deadline);

    std::function<bool()> finished_;
    std::function<void(int)> block_;
    int exit_limit_ms_;
    QEventLoop *loop_ = nullptr;
    bool woken_ = false;
    bool exiting_ = false;
};

// True on the thread that runs the application's event loop.
bool on_gui_thread();

} // namespace vexa
