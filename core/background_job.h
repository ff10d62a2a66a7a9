#pragma once

#include <functional>

namespace vexa {

// Runs `job` on a worker thread and returns, on the calling thread, once the
// job has ended. While it waits, a thread with an event loop keeps serving
// its events (repaints, timers, process output) and looks for the job's end
// every 300 ms; without an application object, and once the program is
// exiting (when no event loop runs any more), it sleeps until the job ends.
//
// The job touches no widget and posts no event; a job that throws ends
// there, with the reason on the console. This is the waiting part of the
// background-job runner: the windows put the progress bar and the input
// block around it (widgets/use_threading).
void run_job_and_wait(const std::function<void()> &job);

} // namespace vexa
