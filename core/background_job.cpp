/*
 * Runs a callable on a fresh std::thread and keeps the caller inside the function until that
 * thread is done. Worker and caller share `done`, guarded by `mutex`. Under an application object
 * two timers turn that flag into `settled`, the condition the served wait watches: first `poll`,
 * then `settle`. Without one, the join is the whole wait.
 */
#include "core/background_job.h"

#include "core/served_wait.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

namespace vexa {

namespace {

constexpr int poll_interval_ms = 300;
constexpr int settle_after_end_ms = 10;

void run_job(const std::function<void()> &job)
{
    // An exception that left a std::thread's function would end the program through
    // std::terminate, so both kinds of throw stop here.
    try {
        if (job)
            job();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "background job failed: %s\n", error.what());
        std::fflush(stderr);
    } catch (...) {
        std::fprintf(stderr, "background job failed\n");
        std::fflush(stderr);
    }
}

} // namespace

void run_job_and_wait(const std::function<void()> &job)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        run_job(job);
        // Taken after the job has returned, so is_done() is not held up while the job works.
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    });
    const auto is_done = [&] {
        const std::lock_guard lock(mutex);
        return done;
    };

    if (QCoreApplication::instance()) {
        // The end is looked for every 300 ms and taken 10 ms after it is
        // seen. Once the program exits no loop runs: the wait then sleeps
        // until the job has ended, since the job still owns its data.
        bool settled = false;
        Served_Wait wait([&] { return settled; },
                         [&](int slice) {
                             std::unique_lock lock(mutex);
                             ended.wait_for(lock, std::chrono::milliseconds(slice), [&] { return done; });
                             settled = done;
                         },
                         -1);
        QTimer poll;
        poll.setInterval(poll_interval_ms);
        QTimer settle;
        settle.setSingleShot(true);
        QObject::connect(&settle, &QTimer::timeout, [&] {
            settled = true;
            wait.wake();
        });
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!is_done())
                return;
            poll.stop();
            settle.start(settle_after_end_ms);
        });
        poll.start();
        wait.run(QDeadlineTimer(QDeadlineTimer::Forever));
    }
    // The worker refers to locals of this function, and destroying a joinable thread terminates
    // the program, so the join comes before the return.
    worker.join();
}

} // namespace vexa
