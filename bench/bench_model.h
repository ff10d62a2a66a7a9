#pragma once

#include <QString>

namespace vexa::bench {

// Prints "name: ms" lines for the list model's heavy operations, flat and
// grouped; with `dump_grouped`, also writes the two-level list there.
int bench_model(const QString &cache_path, const QString &dump_grouped = QString());

} // namespace vexa::bench
