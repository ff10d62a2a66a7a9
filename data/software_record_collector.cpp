/*
 * Unpacks blocks of lists, items and files and turns each item into a SoftwareRecord whose texts
 * are references into the shared text pool. Entries are taken strictly in order, because an item
 * belongs to the list begun last and its id is built from that list's id. Lists, items and new
 * records are reported to the builder as they arise; names, parents and files go to the audit
 * builder when there is one.
 */
#include "data/software_record_collector.h"

#include "data/software_data_set_builder.h"

namespace vexa {

SoftwareRecordCollector::SoftwareRecordCollector(Utf8TextPool &pool, SoftwareDataSetBuilder &builder,
                                                 AuditRecordsBuilder *audit)
    : pool_(pool), builder_(builder), audit_(audit)
{
}

void SoftwareRecordCollector::reserve(std::size_t items)
{
    records_.reserve(items);
    id_spans_.reserve(items);
    id_bytes_.reserve(items * 16);
}

void SoftwareRecordCollector::add(std::string_view packed_block)
{
    PackedSoftwareBlock block(packed_block);
    PackedSoftwareEntry entry;
    while (block.next(entry)) {
        switch (entry.kind) {
        case PackedSoftwareEntry::Kind::List:
            begin_list(entry.list);
            break;
        case PackedSoftwareEntry::Kind::Item:
            add_item(entry);
            break;
        case PackedSoftwareEntry::Kind::File:
            add_file(entry);
            break;
        }
    }
}

void SoftwareRecordCollector::begin_list(std::string_view name)
{
    list_name_.assign(name);
    list_id_.clear();
    Utf8TextPool::append_id_form(list_id_, name);
    ++lists_read_;
    list_ = pool_.intern(list_id_);
    builder_.begin_list(list_);
}

void SoftwareRecordCollector::add_file(const PackedSoftwareEntry &entry)
{
    if (!audit_)
        return;
    const auto field = [&entry](SoftwareFileField f) { return entry.file[static_cast<std::size_t>(f)]; };
    AuditFileAttributes file;
    file.name = field(SoftwareFileField::Name);
    file.size = field(SoftwareFileField::Size);
    file.crc = field(SoftwareFileField::Crc);
    file.sha1 = field(SoftwareFileField::Sha1);
    file.status = field(SoftwareFileField::Status);
    audit_->add_file(file, entry.disk);
}

StrRef SoftwareRecordCollector::intern(const std::optional<std::string_view> &text)
{
    return text ? pool_.intern(*text) : SoftwareRecord::absent;
}

// The same name in two lists with different ids gives two different item ids, since the list's id
// comes first. The caller's buffer is overwritten and can be used again for the next item.
StrRef SoftwareRecordCollector::intern_item_id(std::string_view name, std::string &id)
{
    id.assign(list_id_);
    id.push_back(' ');
    Utf8TextPool::append_id_form(id, name);
    return pool_.intern(id);
}

void SoftwareRecordCollector::add_item(const PackedSoftwareEntry &entry)
{
    // Items ahead of any list go under one with an empty name, so list_ holds a real pool
    // reference before it is stored.
    if (lists_read_ == 0)
        begin_list(std::string_view());
    SoftwareRecord record;
    record.xml = list_;
    // The name is always present: the reader refuses items without one.
    const std::string_view name = entry.field(SoftwareField::Name).value_or(std::string_view());
    record.name = pool_.intern(name);
    record.id = intern_item_id(name, id_);
    // The parent's id is formed with the item's own list. It needs a separate buffer because id_
    // is still read for id_bytes_ below.
    if (const auto &parent = entry.field(SoftwareField::Cloneof))
        record.cloneof = intern_item_id(*parent, parent_id_);
    record.supported = intern(entry.field(SoftwareField::Supported));
    record.description = intern(entry.field(SoftwareField::Description));
    record.year = intern(entry.field(SoftwareField::Year));
    record.publisher = intern(entry.field(SoftwareField::Publisher));
    record.alt_title = intern(entry.field(SoftwareField::AltTitle));
    if (audit_) {
        audit_->begin_entry(list_name_, name);
        if (const auto &parent = entry.field(SoftwareField::Cloneof))
            audit_->set_cloneof(*parent);
    }

    // A later item with the same id replaces the earlier one in its place.
    if (record_of_id_.size() <= record.id)
        record_of_id_.resize(static_cast<std::size_t>(record.id) + 1 + (record_of_id_.size() >> 1), -1);
    // The index is a pool position, so slots of texts that are not item ids stay at -1. Growth
    // adds half the old size: with 80 slots, id 100 gives 100 + 1 + 40 = 141.
    int &slot = record_of_id_[record.id];
    if (slot >= 0) {
        records_[static_cast<std::size_t>(slot)] = record;
        builder_.record_replaced();
    } else {
        slot = static_cast<int>(records_.size());
        records_.push_back(record);
        // The span starts at the length before the append: with 20 bytes held, an 8-byte id gets
        // (20, 8). A replaced record keeps its span, as its id is the same.
        id_spans_.emplace_back(static_cast<std::uint32_t>(id_bytes_.size()), static_cast<std::uint32_t>(id_.size()));
        id_bytes_.append(id_);
        builder_.add_record(record);
    }
    // Runs for replaced records too, so the builder is told of every occurrence.
    builder_.add_list_item(record.id);
}

} // namespace vexa
