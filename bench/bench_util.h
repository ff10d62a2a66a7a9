#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace vexa::bench {

// Widget benches draw offscreen unless the caller chose a platform, so
// they run the same with or without a display.
void use_offscreen_unless_set();

// Milliseconds since this process started, so the loading of the program
// and its libraries counts too: from the moment a parent bench put in
// `started_at_variable` (monotonic_ns() just before it started this
// process), else from the kernel's record of the start time.
double ms_since_process_start();
inline constexpr char started_at_variable[] = "VEXA_BENCH_STARTED_AT_NS";
qint64 monotonic_ns();

// Peak resident memory of this process so far, in MiB.
double peak_rss_mb();
// Resident memory now, in MiB.
double rss_mb();

// Median wall time of `runs` calls, in milliseconds.
double median_ms(int runs, const std::function<void()> &work);

void print_value(const char *name, const QString &value);
void print_value(const char *name, double value);

// Process CPU time so far (all threads), in milliseconds. On a busy machine
// the wall time of a short operation mostly measures the wait for a core.
double cpu_ms();

// Prints the median wall time of `work` under `name`, and its median CPU
// time under `name` + "_cpu"; `prepare` runs untimed before each call.
void measure(const char *name, const std::function<void()> &prepare, const std::function<void()> &work,
             int count = 7);

} // namespace vexa::bench
