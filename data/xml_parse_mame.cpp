#include "data/xml_parse_mame.h"

#include "data/mame_data_set_builder.h"
#include "data/mame_machine_reader.h"
#include "data/mame_record_collector.h"
#include "data/text_block_consumer.h"
#include "data/text_block_queue.h"
#include "data/utf8_text_pool.h"
#include "data/xml_stream_reader.h"

#include <cstdio>
#include <thread>

namespace vexa::xml_parse_mame {

std::optional<AllData> main(const QString &path, const std::atomic<bool> *cancel,
                            const std::atomic<bool> *source_complete, AuditRecords *audit)
{
    Utf8TextPool pool;
    std::optional<AuditRecordsBuilder> files;
    if (audit)
        files.emplace(ListKind::Mame);
    MameRecordCollector collector(pool, files ? &*files : nullptr);

    // Expat reads on this thread; pooling the texts and making the records
    // and the audit records happen on another one, so the two overlap.
    TextBlockQueue queue;
    TextBlockConsumer collecting(queue, [&, ready = false](std::string_view block) mutable {
        if (!ready && files) {
            // Room for MAME's whole list up front (45,000 machines, 340,000
            // roms and disks, 700,000 device references in 0.251): the list
            // grows while it is read, so its size says nothing, and growing
            // the file records step by step copies them again and again.
            // Made here, on the collecting thread, where the megabytes of
            // look-up table are written while expat is already reading.
            files->reserve(1 << 16, 1 << 19, 1 << 20);
        }
        ready = true;
        collector.add(block);
    });

    MameMachineReader machines(queue, audit != nullptr);
    XmlStreamReader reader(machines);
    switch (reader.run(path, cancel, source_complete)) {
    case XmlStreamReader::Result::Finished:
    case XmlStreamReader::Result::Stopped:
        break;
    case XmlStreamReader::Result::Cancelled:
        std::fprintf(stderr, "machine list: reading %s was cancelled\n", qPrintable(path));
        return std::nullopt;
    case XmlStreamReader::Result::Failed:
        std::fprintf(stderr, "machine list: %s\n", qPrintable(reader.error()));
        return std::nullopt;
    }
    machines.flush();
    collecting.finish();
    std::fprintf(stderr, "machine list: %zu machines\n", collector.records().size());
    // The audit records are put in order while the data set is built: the
    // two share nothing.
    std::jthread audit_order;
    if (audit)
        audit_order = std::jthread([&] { *audit = files->finish(); });
    return build_mame_data_set(machines.version(), collector.records(), collector.facts(), pool, collector.groups());
}

void clean_internal_index(InternalIndex &index)
{
    for (auto it = index.begin(); it != index.end();) {
        IndexEntry &entry = it.value();
        if (entry.children) {
            for (auto child = entry.children->begin(); child != entry.children->end();) {
                if (child.value().isEmpty())
                    child = entry.children->erase(child);
                else
                    ++child;
            }
            if (entry.children->isEmpty())
                entry.children.reset();
        }
        if (!entry.children && entry.gamelist.isEmpty())
            it = index.erase(it);
        else
            ++it;
    }
}

} // namespace vexa::xml_parse_mame
