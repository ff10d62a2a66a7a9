/*
 * Runs a job on a worker thread while the calling thread keeps an event loop turning, and returns
 * once the job has ended. A timer polls a shared atomic flag; an input blocker, and a busy bar if
 * the root window is visible, last as long as the wait. Without an application object it just
 * joins the worker.
 */
#include "launch/use_threading.h"

#include "core/global_variable.h"
#include "launch/busy_bar.h"
#include "launch/input_blocker.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace vexa {

namespace {

constexpr int poll_interval_ms = 300;
constexpr int settle_after_end_ms = 10;

// Catches whatever the job throws, since an exception leaving a std::thread's function ends the
// process.
void run_job(const std::function<void()> &job)
{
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

void use_threading(std::function<void()> job)
{
    std::atomic<bool> done{false};
    // job and done are captured by reference, so the join must come before this function returns.
    std::thread worker([&job, &done] {
        run_job(job);
        done = true;
    });

    if (QCoreApplication::instance()) {
        std::unique_ptr<Busy_Bar> bar;
        QWidget *window = global_variable().root_window.data();
        if (window && qobject_cast<QApplication *>(QCoreApplication::instance()) && window->isVisible())
            bar = std::make_unique<Busy_Bar>(window);
        Input_Blocker blocker;

        QEventLoop loop;
        QTimer poll;
        poll.setInterval(poll_interval_ms);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!done)
                return;
            poll.stop();
            QTimer::singleShot(settle_after_end_ms, &loop, &QEventLoop::quit);
        });
        poll.start();
        // An application exit asked for meanwhile ends this loop early; the
        // job still owns its data, so the wait goes on until it has ended.
        while (!done || poll.isActive())
            loop.exec();
    }
    worker.join();
}

} // namespace vexa
