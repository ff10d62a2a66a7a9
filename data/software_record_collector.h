#pragma once

#include "data/audit_records_builder.h"
#include "data/packed_software_block.h"
#include "data/software_record.h"
#include "data/utf8_text_pool.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexa {

class SoftwareDataSetBuilder;

// Turns the packed lists and items of SoftwareListReader into one record per
// software item, in document order, and the ids of each list. Each id's
// UTF-8 bytes are kept too: sorting them as bytes gives the code-point order
// of the rows without comparing QStrings.
class SoftwareRecordCollector
{
public:
    // Reports each list, list item and new record to `builder` as it goes;
    // with `audit`, each item's files go there.
    SoftwareRecordCollector(Utf8TextPool &pool, SoftwareDataSetBuilder &builder, AuditRecordsBuilder *audit = nullptr);

    void reserve(std::size_t items);
    void add(std::string_view packed_block);

    const std::vector<SoftwareRecord> &records() const { return records_; }
    // Lists read, a list that occurs twice counted twice.
    std::size_t lists_read() const { return lists_read_; }
    // The id of records()[i] as UTF-8.
    std::string_view id_bytes(std::size_t i) const
    {
        return std::string_view(id_bytes_).substr(id_spans_[i].first, id_spans_[i].second);
    }

private:
    void begin_list(std::string_view name);
    void add_item(const PackedSoftwareEntry &entry);
    void add_file(const PackedSoftwareEntry &entry);
    StrRef intern(const std::optional<std::string_view> &text);
    // `list_id_`, a blank and the id form of `name`, left in `id` as bytes.
    StrRef intern_item_id(std::string_view name, std::string &id);

    Utf8TextPool &pool_;
    SoftwareDataSetBuilder &builder_;
    AuditRecordsBuilder *audit_;
    std::size_t lists_read_ = 0;
    std::string list_name_;  // as written
    std::string list_id_;
    StrRef list_ = 0;
    std::string id_;
    std::string parent_id_;
    std::vector<SoftwareRecord> records_;
    std::vector<int> record_of_id_;
    std::string id_bytes_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> id_spans_;
};

} // namespace vexa
