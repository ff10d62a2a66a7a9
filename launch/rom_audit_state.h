#pragma once

#include "launch/rom_audit_cache.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace vexa {

// The last ROM audit as the windows show it: the verdict of every id for
// the index categories and the status bar, and each entry's report. The
// audit records it was made from are held once an audit has run in this
// session; results read back from ".vexa" at start-up come without them
// (the records file is large and only a report needs it).
class RomAuditState
{
public:
    // Replaces the results in one step; `records`, when given, must be the
    // ones the results were made from.
    void install(KeptAudit kept, std::shared_ptr<const AuditRecords> records);
    void clear();

    bool has_results() const { return has_results_; }
    std::optional<AuditVerdict> verdict(const QString &id) const;
    int count(AuditVerdict verdict) const;
    const QStringList &ids(AuditVerdict verdict) const;

    // The records the results belong to, if held; set_records() adds them
    // when they are read later and refuses records of another list.
    std::shared_ptr<const AuditRecords> records() const { return records_; }
    bool set_records(std::shared_ptr<const AuditRecords> records);

    // The entry's per-file report in MAME's words; empty when the id is not
    // in the results or the records are not held.
    QString report(const QString &id) const;

private:
    KeptAudit kept_;
    std::shared_ptr<const AuditRecords> records_;
    QHash<QString, int> entry_of_id_;
    std::array<QStringList, 4> ids_;
    bool has_results_ = false;
};

RomAuditState &rom_audit_state();

// The verdict as the windows name it (an interface text).
QString audit_verdict_text(AuditVerdict verdict);

// The index category of a verdict ("audit_good", ...), and back.
QString audit_category_key(AuditVerdict verdict);
std::optional<AuditVerdict> audit_verdict_of_category(const QString &key);

inline constexpr std::array<AuditVerdict, 4> all_audit_verdicts = {AuditVerdict::Good, AuditVerdict::BestAvailable,
                                                                   AuditVerdict::Bad, AuditVerdict::NotFound};

} // namespace vexa
