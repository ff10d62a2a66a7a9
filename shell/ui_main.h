#pragma once

#include "core/list_kind.h"

#include <QString>

namespace vexa {

// The whole life of either program: start-up, the main window, the orderly
// exit. Returns the process exit status (1 when no data cache exists after
// the first-run window, else 0). The programs run from the folder that holds
// them; a measuring harness may name another.
int run_program(const QString &kind_name, int argc, char **argv, const QString &folder = QString());

// True when the data cache of the list kind exists as a regular file.
bool gamelist_data_file_exist(ListKind kind);

} // namespace vexa
