#pragma once

#include <QStringList>

namespace vexa::bench {

// "first-run MAME_PATH [mame|sl]"; returns the process status.
int first_run(const QStringList &args);

} // namespace vexa::bench
