/*
 * Keeps the latest audit result and answers questions about it by id. install() builds two indexes
 * from it, id to entry position and verdict to list of ids, and the look-ups read those instead of
 * searching the result. The report also needs the audit records, which may arrive later through
 * set_records(). The functions at the end map verdicts to interface texts and category keys.
 */
#include "launch/rom_audit_state.h"

#include "core/translation_ui.h"
#include "launch/rom_audit_report.h"

#include <algorithm>

namespace vexa {

void RomAuditState::install(KeptAudit kept, std::shared_ptr<const AuditRecords> records)
{
    kept_ = std::move(kept);
    // Records held from an earlier audit are dropped here even when the new pointer is null, so
    // they never stay beside results they do not match.
    records_ = std::move(records);
    entry_of_id_.clear();
    entry_of_id_.reserve(static_cast<qsizetype>(kept_.ids.size()));
    for (QStringList &list : ids_)
        list.clear();
    // The shorter length wins, so each position stored below is valid in both lists; surplus ids
    // count as not in the results.
    const std::size_t n = std::min(kept_.ids.size(), kept_.result.verdicts.size());
    for (std::size_t e = 0; e < n; ++e) {
        entry_of_id_.insert(kept_.ids[e], static_cast<int>(e));
        // The verdict's number picks the list, so the enum must keep running from 0 to 3 to fit
        // the array of four.
        ids_[static_cast<std::size_t>(kept_.result.verdicts[e])].append(kept_.ids[e]);
    }
    has_results_ = true;
}

void RomAuditState::clear()
{
    *this = RomAuditState();
}

std::optional<AuditVerdict> RomAuditState::verdict(const QString &id) const
{
    const auto entry = entry_of_id_.constFind(id);
    if (entry == entry_of_id_.constEnd())
        return std::nullopt;
    return kept_.result.verdicts[static_cast<std::size_t>(*entry)];
}

int RomAuditState::count(AuditVerdict verdict) const
{
    return static_cast<int>(ids(verdict).size());
}

const QStringList &RomAuditState::ids(AuditVerdict verdict) const
{
    return ids_[static_cast<std::size_t>(verdict)];
}

bool RomAuditState::set_records(std::shared_ptr<const AuditRecords> records)
{
    // The fingerprint ties the records to the results; a refusal leaves what is held untouched.
    if (!records || audit_records_fingerprint(*records) != kept_.records_fingerprint)
        return false;
    records_ = std::move(records);
    return true;
}

QString RomAuditState::report(const QString &id) const
{
    const auto entry = entry_of_id_.constFind(id);
    if (!records_ || entry == entry_of_id_.constEnd())
        return {};
    return rom_audit_report(*records_, kept_.result, *entry);
}

RomAuditState &rom_audit_state()
{
    static RomAuditState state;
    return state;
}

QString audit_verdict_text(AuditVerdict verdict)
{
    switch (verdict) {
    case AuditVerdict::Good:
        return translation(QStringLiteral("校验：完好"));
    case AuditVerdict::BestAvailable:
        return translation(QStringLiteral("校验：最佳可用"));
    case AuditVerdict::Bad:
        return translation(QStringLiteral("校验：有问题"));
    case AuditVerdict::NotFound:
        return translation(QStringLiteral("校验：未找到"));
    }
    return {};
}

QString audit_category_key(AuditVerdict verdict)
{
    switch (verdict) {
    case AuditVerdict::Good:
        return QStringLiteral("audit_good");
    case AuditVerdict::BestAvailable:
        return QStringLiteral("audit_best_available");
    case AuditVerdict::Bad:
        return QStringLiteral("audit_bad");
    case AuditVerdict::NotFound:
        return QStringLiteral("audit_not_found");
    }
    return {};
}

std::optional<AuditVerdict> audit_verdict_of_category(const QString &key)
{
    // Tries each verdict's key, so audit_category_key stays the only place where the keys are
    // written.
    for (AuditVerdict verdict : all_audit_verdicts)
        if (audit_category_key(verdict) == key)
            return verdict;
    return std::nullopt;
}

} // namespace vexa
