#pragma once

#include "core/list_kind.h"
#include "data/audit_records.h"
#include "launch/mame_command_line.h"

#include <QString>

#include <atomic>
#include <optional>

namespace vexa {

// Makes the audit file when there is a data cache but no audit file (a
// data cache from before the audit existed, or an audit file lost): asks
// MAME for its list again, reads the audit records while MAME writes it, as
// the first run does, and saves them. Runs on a worker thread; the cancel
// flag stops MAME and the reading, and nothing is saved then.
struct AuditListJob
{
    ListKind kind = ListKind::Mame;
    // MAME's program, working folder and shell use; the option is added.
    MameRun mame;
    QString xml_path;    // where MAME's list is written meanwhile; removed afterwards
    QString audit_path;  // the audit file to save
    const std::atomic<bool> *cancel = nullptr;
    // MAME writes its list in well under a minute; one that runs longer is
    // stopped.
    int time_limit_ms = 15 * 60 * 1000;
};

struct AuditListOutcome
{
    enum class Status { Saved, NotStarted, MameFailed, TimedOut, ReaderFailed, Cancelled, SaveFailed };
    Status status = Status::ReaderFailed;
    // The interface text saying what went wrong (empty when saved).
    QString message;
    std::optional<AuditRecords> records;  // when saved
};

AuditListOutcome make_audit_file(const AuditListJob &job);

} // namespace vexa
