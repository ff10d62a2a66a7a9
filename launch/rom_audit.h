#pragma once

#include "data/audit_records.h"
#include "launch/rom_audit_result.h"
#include "launch/rom_shelf.h"

#include <QStringList>

#include <atomic>

namespace vexa {

// One ROM audit, as the windows start it: "audit all" passes no memory,
// "audit changes" the memory the last audit left, so that only archives and
// folders that changed, appeared or vanished since are read again.
struct RomAuditJob
{
    const AuditRecords *records = nullptr;
    QStringList rom_folders;  // MAME's rompath, in its order (roms_folder_list)
    const RomShelfMemory *previous = nullptr;
    // The verdicts of the audit that left `previous`, of the same records:
    // when no place has changed since, they are the verdicts still.
    const RomAuditResult *previous_result = nullptr;
    // Set from another thread to stop early; the outcome then says so and
    // holds nothing to install.
    const std::atomic<bool> *cancel = nullptr;
    // Progress: places read plus entries judged, out of a total that grows
    // while the places are found.
    std::atomic<int> *done = nullptr;
    std::atomic<int> *total = nullptr;
    int threads = 0;  // 0: as many as helps
};

struct RomAuditOutcome
{
    bool cancelled = false;
    RomAuditResult result;
    RomShelfMemory memory;  // for the next "audit changes"
};

// Runs the whole audit on the calling thread (a worker's): touches no shared
// state and hands back one complete outcome.
RomAuditOutcome run_rom_audit(const RomAuditJob &job);

} // namespace vexa
