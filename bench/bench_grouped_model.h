#pragma once

#include <QString>
#include <QStringList>

namespace vexa {
struct GlobalVariable;
}

namespace vexa::bench {

// The grouped list models over the whole data set (part of `model CACHE`):
// grouped sort, collapsible search, opening the biggest parent, and the
// first sorts after the background ranking. With `dump_path`, writes the
// two-level list sorted by description there: one id a line, each clone
// under its parent after a tab.
int bench_grouped_model(GlobalVariable &gv, const QStringList &all_ids, const QString &dump_path);

} // namespace vexa::bench
