#include "bench/bench_util.h"

#include <QElapsedTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace vexa::bench {

void use_offscreen_unless_set()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

double ms_since_process_start()
{
    // A parent bench that started this process says when, to the
    // nanosecond; the kernel's record counts only in clock ticks.
    bool given = false;
    const qint64 started_ns = qgetenv(started_at_variable).toLongLong(&given);
    if (given) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (now.tv_sec * 1e9 + now.tv_nsec - static_cast<double>(started_ns)) / 1e6;
    }
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22 (start time in clock ticks since boot) follows the command
    // name, which is in parentheses and may hold blanks.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    const double start_ms = std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - start_ms;
}

qint64 monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

namespace {
// A "Vm...:  N kB" line of /proc/self/status, in MiB; negative when absent.
double status_mb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    return -1;
}
} // namespace

double peak_rss_mb()
{
    // The peak of this program image: unlike getrusage's, it does not carry
    // over the peak of a parent that forked this process before exec.
    if (const double hwm = status_mb("VmHWM"); hwm >= 0)
        return hwm;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double rss_mb()
{
    return status_mb("VmRSS");
}

double median_ms(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void print_value(const char *name, const QString &value)
{
    std::printf("%s: %s\n", name, qPrintable(value));
}

void print_value(const char *name, double value)
{
    std::printf("%s: %.3f\n", name, value);
}

double cpu_ms()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void measure(const char *name, const std::function<void()> &prepare, const std::function<void()> &work, int count)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < count; ++i) {
        prepare();
        const double cpu_start = cpu_ms();
        QElapsedTimer timer;
        timer.start();
        work();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(cpu_ms() - cpu_start);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    print_value(name, wall[wall.size() / 2]);
    print_value((QByteArray(name) + "_cpu").constData(), cpu[cpu.size() / 2]);
}

} // namespace vexa::bench
