#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace vexa::bench {

// Peak resident memory of this process so far, in MiB.
double peak_rss_mb();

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
