#pragma once

#include <QStringList>

namespace vexa::bench {

// "make-audit-folder LISTXML FOLDER [--empty]": one ZIP archive per machine
// of the list, for timing the audit against MAME's own; returns the process
// status.
int make_audit_folder(const QStringList &args);

} // namespace vexa::bench
