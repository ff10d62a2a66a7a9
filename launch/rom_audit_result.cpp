/*
 * Tallies one verdict by walking the whole verdict list each call.
 */
#include "launch/rom_audit_result.h"

#include <algorithm>

namespace vexa {

int RomAuditResult::count(AuditVerdict verdict) const
{
    return static_cast<int>(std::count(verdicts.begin(), verdicts.end(), verdict));
}

} // namespace vexa
