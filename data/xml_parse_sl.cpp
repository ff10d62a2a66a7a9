#include "data/xml_parse_sl.h"

#include "data/software_data_set_builder.h"
#include "data/software_list_reader.h"
#include "data/software_record_collector.h"
#include "data/text_block_consumer.h"
#include "data/text_block_queue.h"
#include "data/utf8_text_pool.h"
#include "data/xml_stream_reader.h"

#include <QFileInfo>

#include <cstdio>

namespace vexa::xml_parse_sl {

std::optional<AllData> main(const QString &path, const std::atomic<bool> *cancel, AuditRecords *audit)
{
    Utf8TextPool pool;
    // MAME's software lists hold about one distinct text per 250 bytes and
    // one item per 700 bytes; reserving ahead spares rebuilding the tables.
    const auto size = static_cast<std::size_t>(std::max<qint64>(0, QFileInfo(path).size()));
    pool.reserve(size / 200);
    SoftwareDataSetBuilder builder(pool);
    builder.reserve(size / 700);
    std::optional<AuditRecordsBuilder> files;
    if (audit) {
        files.emplace(ListKind::SoftwareList);
        // About one file per 400 bytes of MAME's lists.
        files->reserve(size / 700, size / 400, 0);
    }
    SoftwareRecordCollector collector(pool, builder, files ? &*files : nullptr);
    collector.reserve(size / 700);

    // Expat reads on this thread; pooling the texts, making the records and
    // most of the data set happen on another one, so the two overlap.
    TextBlockQueue queue;
    TextBlockConsumer collecting(queue, [&](std::string_view block) { collector.add(block); });

    SoftwareListReader items(queue, audit != nullptr);
    XmlStreamReader reader(items);
    switch (reader.run(path, cancel)) {
    case XmlStreamReader::Result::Finished:
        break;
    case XmlStreamReader::Result::Stopped:
        std::fprintf(stderr, "software lists: %s: %s\n", qPrintable(path), qPrintable(items.error()));
        return std::nullopt;
    case XmlStreamReader::Result::Cancelled:
        std::fprintf(stderr, "software lists: reading %s was cancelled\n", qPrintable(path));
        return std::nullopt;
    case XmlStreamReader::Result::Failed:
        std::fprintf(stderr, "software lists: %s\n", qPrintable(reader.error()));
        return std::nullopt;
    }
    items.flush();
    collecting.finish();
    std::fprintf(stderr, "software lists: %zu items in %zu lists\n", collector.records().size(),
                 collector.lists_read());
    if (audit)
        *audit = files->finish();
    return builder.finish(collector, pool);
}

} // namespace vexa::xml_parse_sl
