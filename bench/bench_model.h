#pragma once

#include <QString>

namespace vexa::bench {

// Prints "name: ms" lines for the list model's heavy operations.
int bench_model(const QString &cache_path);

} // namespace vexa::bench
