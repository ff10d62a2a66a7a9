#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace vexa {

// What the bar shows of a job that counts its work and can be stopped: the
// text, "done / total" when the job gives them, and Escape sets `cancel`
// (the job then ends early in its own way).
struct JobProgress
{
    QString text;
    const std::atomic<int> *done = nullptr;
    const std::atomic<int> *total = nullptr;
    std::atomic<bool> *cancel = nullptr;
};

// Runs `job` on a worker thread and returns, on the GUI thread, once the
// job has ended. Meanwhile an indeterminate progress bar covers the bottom
// of the main window and takes all input of the program, while the GUI
// thread keeps repainting and running its timers; it looks for the job's
// end every 300 ms.
//
// The job touches no widget and posts no event: it writes files and its own
// data, and hands anything for the shared state back to the caller, which
// installs it after the call returns. A job that throws ends there: the
// reason goes to the console and the call returns as for any other end.
//
// Without a main window (or without a widget application) the job still runs
// on its own thread and the call still waits for it, without the bar.
void use_threading(std::function<void()> job);
// The same with a bar that shows how far the job is and that Escape stops.
void use_threading_with_progress(std::function<void()> job, const JobProgress &progress);

} // namespace vexa
