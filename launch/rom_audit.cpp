#include "launch/rom_audit.h"

#include "launch/rom_audit_judge.h"

namespace vexa {

RomAuditOutcome run_rom_audit(const RomAuditJob &job)
{
    RomAuditOutcome out;
    if (!job.records)
        return out;
    if (job.total)
        job.total->fetch_add(job.records->size());
    RomShelf shelf(*job.records, job.rom_folders, job.previous, {job.cancel, job.done, job.total}, job.threads);
    const auto stopped = [&job] { return job.cancel && job.cancel->load(); };
    if (shelf.cancelled() || stopped()) {
        out.cancelled = true;
        return out;
    }
    if (job.previous_result && job.previous && shelf.same_as_remembered()) {
        out.result = *job.previous_result;
        if (job.done)
            job.done->fetch_add(job.records->size());
        // The same places with the same listings: the memory is the one
        // given (shared, not copied), as of this audit's start.
        out.memory = *job.previous;
        out.memory.started_ns = shelf.started_ns();
        return out;
    }
    out.result = judge_rom_audit(*job.records, shelf, job.cancel, job.done);
    if (stopped()) {
        out.cancelled = true;
        out.result = RomAuditResult();
        return out;
    }
    out.memory = shelf.memory();
    return out;
}

} // namespace vexa
