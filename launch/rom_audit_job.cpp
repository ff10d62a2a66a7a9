/*
 * Carries one audit from the paths in a RomAuditRun to a finished outcome. Records come from the
 * caller or the audit file, and their fingerprint decides whether the kept results may feed
 * run_rom_audit. The new result and memory are then moved into the outcome and saved from there.
 */
#include "launch/rom_audit_job.h"

#include "core/translation_ui.h"
#include "data/audit_cache.h"
#include "launch/rom_audit.h"

#include <QFileInfo>

#include <algorithm>

namespace vexa {

RomAuditRunOutcome run_rom_audit_job(const RomAuditRun &run, std::shared_ptr<const AuditRecords> records)
{
    RomAuditRunOutcome out;
    // An empty folder list ends here too, since none_of is true for it.
    if (std::none_of(run.rom_folders.begin(), run.rom_folders.end(),
                     [](const QString &folder) { return QFileInfo(folder).isDir(); })) {
        out.status = RomAuditRunOutcome::Status::NoRomFolder;
        return out;
    }
    if (!records) {
        // A failed read returns with the outcome's initial status, NoAuditFile.
        std::optional<AuditRecords> read = read_audit_cache(run.audit_path, run.kind);
        if (!read)
            return out;
        records = std::make_shared<const AuditRecords>(std::move(*read));
    }
    out.records = records;
    const std::uint64_t fingerprint = audit_records_fingerprint(*records);

    // What the last audit read is of use only with the same records.
    std::optional<KeptAudit> before;
    if (run.changes_only) {
        before = read_kept_audit(run.results_path, run.kind);
        if (before && before->records_fingerprint != fingerprint)
            before.reset();
    }
    RomAuditJob job;
    job.records = records.get();
    job.rom_folders = run.rom_folders;
    // These point into `before`, which must outlive the run; null for both means nothing is
    // reused.
    job.previous = before ? &before->memory : nullptr;
    job.previous_result = before ? &before->result : nullptr;
    job.cancel = run.cancel;
    job.done = run.done;
    job.total = run.total;
    RomAuditOutcome audit = run_rom_audit(job);
    if (audit.cancelled) {
        out.status = RomAuditRunOutcome::Status::Cancelled;
        return out;
    }
    // Set before saving, so a failed save still counts as Done, with `saved` false.
    out.status = RomAuditRunOutcome::Status::Done;
    out.kept.records_fingerprint = fingerprint;
    out.kept.ids.reserve(records->entries.size());
    for (int e = 0; e < records->size(); ++e)
        out.kept.ids.push_back(records->id(e));
    out.kept.result = std::move(audit.result);
    out.kept.memory = std::move(audit.memory);
    out.saved = save_kept_audit(out.kept, run.results_path);
    if (!out.saved)
        out.message = translation(QStringLiteral("无法保存文件：")) + run.results_path;
    return out;
}

} // namespace vexa
