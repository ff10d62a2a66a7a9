#include "data/first_run_parse_job.h"

#include "core/translation_gamelist.h"
#include "data/audit_cache.h"
#include "data/data_cache.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <future>

namespace vexa {

FirstRunParseResult run_first_run_parse_job(const FirstRunParseJob &job, const std::atomic<bool> &cancel)
{
    // An audit file of the list read before would not match the new data
    // cache; a failed save below must leave no file rather than that one.
    if (!job.audit_path.isEmpty())
        QFile::remove(job.audit_path);
    AuditRecords audit;
    AuditRecords *wanted = job.audit_path.isEmpty() ? nullptr : &audit;
    std::optional<AllData> data = job.kind == ListKind::Mame
                                      ? xml_parse_mame::main(job.xml_path, &cancel, job.source_complete, wanted)
                                      : xml_parse_sl::main(job.xml_path, &cancel, wanted);
    if (cancel.load())
        return FirstRunParseResult::Cancelled;
    if (!data) {
        std::fprintf(stderr, "cannot read the list:\t%s\n", qPrintable(job.xml_path));
        return FirstRunParseResult::ReaderFailed;
    }
    if (data->machine_dict.size() == 0)
        return FirstRunParseResult::NoRows;
    if (data->mame_version.isEmpty() && !job.version_line.isEmpty())
        data->mame_version = job.version_line;
    // The audit file is saved beside the data cache, on a thread of its
    // own. It is not needed to start: when its save fails the console says
    // so, and an audit later asks MAME for the list again.
    std::future<bool> audit_saved;
    if (wanted)
        audit_saved = std::async(std::launch::async, [&audit, &job] { return save_audit_cache(audit, job.audit_path); });

    if (QFileInfo(job.translation_path).isFile()) {
        const std::optional<QHash<QString, QString>> table =
            translation_gamelist::read_translation_file(job.translation_path);
        if (table && !table->isEmpty())
            translation_gamelist::add_translation(*table, data->machine_dict, data->columns);
    }

    const bool cancelled = cancel.load();
    const bool saved = !cancelled && save_data_cache(*data, job.cache_path);
    if (audit_saved.valid())
        audit_saved.wait();
    if (cancelled) {
        if (wanted)
            QFile::remove(job.audit_path);
        return FirstRunParseResult::Cancelled;
    }
    return saved ? FirstRunParseResult::Saved : FirstRunParseResult::SaveFailed;
}

} // namespace vexa
