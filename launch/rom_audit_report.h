#pragma once

#include "data/audit_records.h"
#include "launch/rom_audit_result.h"

#include <QString>

namespace vexa {

// One entry's audit as MAME's own "-verifyroms" or "-verifysoftlist" words
// it: a line (or three) for each file that is not simply good, in the
// list's order, then the verdict line ("romset puckman is good"). Places
// that could not be read come last, with the reason. MAME's wording is kept
// as MAME writes it, in English, so the report reads like MAME's and can be
// compared with it.
QString rom_audit_report(const AuditRecords &records, const RomAuditResult &result, int entry);

// The verdict as a report file of the bench writes it: "good", "best
// available", "bad" or "not found".
QString audit_verdict_name(AuditVerdict verdict);

} // namespace vexa
