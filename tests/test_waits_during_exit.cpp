// Once QCoreApplication::exit() has been called (a close from code, the
// session logging out), every later QEventLoop::exec() returns at once.
// A wait for another program or for a job must still end then, at its limit
// or with the thing it waits for, and must not turn into a loop that burns
// the processor. Each case runs in a child process of its own (a death test
// in the "threadsafe" style), because the exit cannot be taken back.

#include "widget_application.h"

#include "core/background_job.h"
#include "core/global_variable.h"
#include "launch/mame_command_line.h"
#include "widgets/use_threading.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

using namespace vexa;

namespace {

// Processor time of the calling thread (the GUI thread), in seconds.
double thread_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// What one wait did: whether it saw its thing end, how long it took and
// how much processor time the waiting thread spent on it.
struct Waited
{
    bool ended = false;
    qint64 elapsed_ms = 0;
    double cpu_seconds = 0;
};

Waited measure(const std::function<bool()> &wait)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu_before = thread_cpu_seconds();
    Waited waited;
    waited.ended = wait();
    waited.cpu_seconds = thread_cpu_seconds() - cpu_before;
    waited.elapsed_ms = clock.elapsed();
    return waited;
}

bool wait_for_sleep(int seconds, int limit_ms)
{
    MameRun run;
    run.program = QStringLiteral("/bin/sleep");
    run.arguments = {QString::number(seconds)};
    MameProcess process;
    if (!process.start(run))
        return false;
    return process.wait(limit_ms);
}

bool job_of_one_second()
{
    bool ran = false;
    run_job_and_wait([&ran] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ran = true;
    });
    return ran;
}

bool runner_job_of_one_second()
{
    QMainWindow window;
    window.resize(400, 300);
    window.show();
    global_variable().root_window = &window;
    bool ran = false;
    use_threading([&ran] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ran = true;
    });
    global_variable().root_window = nullptr;
    return ran;
}

struct Case
{
    const char *name;
    bool exit_during_wait;   // false: exit() before the wait begins
    std::function<bool()> wait;
    bool expect_ended;
    qint64 at_least_ms;
    qint64 at_most_ms;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// Runs in the child: the exit, then the wait, then the verdict as the
// child's exit status (0 when the wait behaved), with the reason on stderr.
[[noreturn]] void run_case(const Case &c)
{
    // A wait that never ends fails the case instead of hanging the suite.
    std::thread([name = c.name] {
        std::this_thread::sleep_for(std::chrono::seconds(20));
        std::fprintf(stderr, "%s: the wait did not end within 20 s\n", name);
        std::_Exit(4);
    }).detach();
    if (!vexa_test::ensure_widget_application()) {
        std::fprintf(stderr, "no widget application\n");
        std::_Exit(2);
    }
    if (c.exit_during_wait)
        QTimer::singleShot(200, [] { QCoreApplication::exit(0); });
    else
        QCoreApplication::exit(0);
    const Waited waited = measure(c.wait);
    // A spinning wait spends all of its time on the processor.
    const double cpu_limit = 0.25 + static_cast<double>(waited.elapsed_ms) / 1000.0 * 0.1;
    const bool good = waited.ended == c.expect_ended && waited.elapsed_ms >= c.at_least_ms
                      && waited.elapsed_ms <= c.at_most_ms && waited.cpu_seconds <= cpu_limit;
    std::fprintf(stderr, "%s: ended %d after %lld ms, %.3f s on the processor\n", c.name, int(waited.ended),
                 static_cast<long long>(waited.elapsed_ms), waited.cpu_seconds);
    std::fflush(stderr);
    std::_Exit(good ? 0 : 1);
}

class WaitsDuringExit : public testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(WaitsDuringExit, EndWithoutSpinning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Case &c = GetParam();
    EXPECT_EXIT(run_case(c), testing::ExitedWithCode(0), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitsDuringExit,
    testing::Values(
        // The program ends by itself: the wait sees it end.
        Case{"program_ends", false, [] { return wait_for_sleep(1, -1); }, true, 900, 4000},
        Case{"program_ends_exit_meanwhile", true, [] { return wait_for_sleep(1, -1); }, true, 900, 4000},
        // A limited wait ends at its limit.
        Case{"program_limit", false, [] { return wait_for_sleep(60, 1500); }, false, 1400, 4000},
        // An unlimited wait (an emulator) gives up once the program exits.
        Case{"program_without_limit", false, [] { return wait_for_sleep(60, -1); }, false, exit_wait_limit_ms - 100,
             exit_wait_limit_ms + 3000},
        Case{"program_without_limit_exit_meanwhile", true, [] { return wait_for_sleep(60, -1); }, false,
             exit_wait_limit_ms, exit_wait_limit_ms + 3000},
        // A job owns the caller's data: the wait lasts until it has ended.
        Case{"job", false, job_of_one_second, true, 900, 4000},
        Case{"job_exit_meanwhile", true, job_of_one_second, true, 900, 4000},
        Case{"runner_job", false, runner_job_of_one_second, true, 900, 4000},
        Case{"runner_job_exit_meanwhile", true, runner_job_of_one_second, true, 900, 4000}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
