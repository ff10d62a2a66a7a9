#pragma once

#include "data/all_data.h"
#include "data/index_grouping.h"
#include "data/software_record_collector.h"

#include <cstdint>
#include <vector>

namespace vexa {

// Builds the software-list data set. Most of it is built while the file is
// still being read: the collector reports each list and each new record as
// it makes them, so the sets, relations and list map grow on the collecting
// thread instead of waiting for the end; finish() adds the rows, sorted by
// id, and the internal index.
class SoftwareDataSetBuilder
{
public:
    explicit SoftwareDataSetBuilder(const Utf8TextPool &pool);

    void reserve(std::size_t items);

    // In document order. A list name that occurs again replaces the items
    // of its earlier occurrence in the list map.
    void begin_list(StrRef list);
    void add_list_item(StrRef id);
    // Each record once, when first made. A record that is later replaced
    // (an item whose id occurred before) makes finish() rebuild the
    // per-record parts from the final records.
    void add_record(const SoftwareRecord &record);
    void record_replaced() { records_replaced_ = true; }

    // Takes the texts out of `pool`.
    AllData finish(const SoftwareRecordCollector &collector, Utf8TextPool &pool);

private:
    const QString &text(StrRef ref) const { return texts_->at(ref); }
    void end_list();
    void clear_record_parts();
    void choose_columns(AllData &data);
    void rows(const SoftwareRecordCollector &collector, MachineDict &dict);
    void index(AllData &data);

    const StringPool *texts_;
    AllData data_;
    bool records_replaced_ = false;
    std::uint32_t fields_present_ = 0;
    std::vector<StrRef SoftwareRecord::*> fields_;

    bool in_list_ = false;
    StrRef list_ = 0;
    QSet<QString> list_ids_;

    QStringList all_;
    QStringList clones_;
    QStringList parents_;
    IndexGrouping years_;
    IndexGrouping publishers_;
    IndexGrouping supported_;
};

} // namespace vexa
