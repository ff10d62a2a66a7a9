#include "data/first_run_parse_job.h"

#include "core/translation_gamelist.h"
#include "data/data_cache.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"

#include <QFileInfo>

#include <cstdio>

namespace vexa {

FirstRunParseResult run_first_run_parse_job(const FirstRunParseJob &job, const std::atomic<bool> &cancel)
{
    std::optional<AllData> data = job.kind == ListKind::Mame ? xml_parse_mame::main(job.xml_path, &cancel, job.source_complete)
                                                             : xml_parse_sl::main(job.xml_path, &cancel);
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

    if (QFileInfo(job.translation_path).isFile()) {
        const std::optional<QHash<QString, QString>> table =
            translation_gamelist::read_translation_file(job.translation_path);
        if (table && !table->isEmpty())
            translation_gamelist::add_translation(*table, data->machine_dict, data->columns);
    }

    if (cancel.load())
        return FirstRunParseResult::Cancelled;
    return save_data_cache(*data, job.cache_path) ? FirstRunParseResult::Saved : FirstRunParseResult::SaveFailed;
}

} // namespace vexa
