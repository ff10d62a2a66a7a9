#pragma once

#include <QStringList>

namespace vexa::bench {

// "audit LISTXML ROMFOLDER... [--report FILE]" (machines) and
// "audit-sl SOFTLISTXML ROMFOLDER... [--report FILE]" (software lists):
// the ROM audit of the ROM folders against the list MAME wrote, timed;
// returns the process status.
int bench_audit(const QStringList &args, bool software);

} // namespace vexa::bench
