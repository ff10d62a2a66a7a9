#pragma once

#include "launch/rom_audit_cache.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace vexa {

// The audit as the windows run it, on the background-job runner's worker:
// reads the audit file (unless the records are given), audits the ROM
// folders ("audit changes": reusing what the kept results say of every
// archive and folder that has not changed; "audit all": reading everything
// again), saves the new results and hands back one complete outcome, which
// the GUI thread installs in one step. A cancelled audit saves nothing and
// leaves the kept results as they were.
struct RomAuditRun
{
    ListKind kind = ListKind::Mame;
    QStringList rom_folders;
    bool changes_only = false;
    QString audit_path;    // filepath::cache_audit
    QString results_path;  // filepath::cache_audit_results
    const std::atomic<bool> *cancel = nullptr;
    std::atomic<int> *done = nullptr;
    std::atomic<int> *total = nullptr;
};

struct RomAuditRunOutcome
{
    enum class Status {
        Done,
        Cancelled,
        // There is no audit file (or it cannot be read): MAME has to be
        // asked for its list again first (make_audit_file).
        NoAuditFile,
        // None of the ROM folders exists: the audit could only say that
        // nothing is there, so it does not run and the kept results stay.
        NoRomFolder,
    };
    Status status = Status::NoAuditFile;
    std::shared_ptr<const AuditRecords> records;
    KeptAudit kept;
    // False when the results could not be saved; `message` says so. The
    // results are still the audit's.
    bool saved = false;
    QString message;
};

RomAuditRunOutcome run_rom_audit_job(const RomAuditRun &run, std::shared_ptr<const AuditRecords> records = {});

} // namespace vexa
