#include "core/background_job.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

namespace vexa {

namespace {

constexpr int poll_interval_ms = 300;
constexpr int settle_after_end_ms = 10;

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

void run_job_and_wait(const std::function<void()> &job)
{
    std::atomic<bool> done{false};
    std::thread worker([&job, &done] {
        run_job(job);
        done = true;
    });

    if (QCoreApplication::instance()) {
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
