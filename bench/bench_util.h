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

} // namespace vexa::bench
