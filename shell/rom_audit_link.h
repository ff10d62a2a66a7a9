#pragma once

class QObject;

// The ROM audit as the windows run it: the two entries of the "游戏列表"
// menu, the row menu's report and the results kept from the last session.
namespace vexa::rom_audit_link {

// Puts the report into misc_funcs() for the row menu.
void install();

// "Audit changes" (reads again only what changed since the last audit) or
// "Audit all". Runs on the background-job runner with a bar that Escape
// stops; a stopped audit leaves the previous results as they were. When the
// audit file is missing, MAME is first asked for its list again, under the
// same bar. New results reach the index panel and the status bar through
// <<AuditResultsChanged>>, posted from `sender`.
void audit_roms(bool changes_only, QObject *sender);

// The current entry's report in the text window; a message says why when
// there is none.
void show_audit_report();

// Reads the results the last audit kept on a thread of its own and, unless
// an audit has given new ones meanwhile, installs them and posts
// <<AuditResultsChanged>> from `owner`, which must outlive the read.
void read_kept_results_later(QObject *owner);

} // namespace vexa::rom_audit_link
