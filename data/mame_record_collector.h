#pragma once

#include "data/audit_records_builder.h"
#include "data/mame_index_collector.h"
#include "data/mame_machine_record.h"
#include "data/packed_machine_block.h"
#include "data/utf8_text_pool.h"

#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// Turns the packed machines of MameMachineReader into one MachineRecord per
// machine, in document order, with the texts pooled, and feeds each new one
// to a MameIndexCollector; with `audit`, each machine's roms, disks and
// devices go there too.
class MameRecordCollector
{
public:
    explicit MameRecordCollector(Utf8TextPool &pool, AuditRecordsBuilder *audit = nullptr);

    void add(std::string_view packed_block);

    const std::vector<MachineRecord> &records() const { return records_; }
    const std::vector<MachineFactEntry> &facts() const { return facts_; }
    // The groups of every record, in order; null once a machine named again
    // has replaced an earlier one in its place, which the groups cannot
    // follow: then they are made from records() at the end.
    MameIndexCollector *groups() { return replaced_ ? nullptr : &groups_; }

private:
    void begin_machine(const PackedMachineEntry &entry);
    void add_file(const PackedMachineEntry &entry, bool disk);
    void add_display(const PackedMachineEntry &entry);
    void finish_machine();
    StrRef intern(const std::optional<std::string_view> &text)
    {
        return text ? pool_.intern(*text) : MachineRecord::absent;
    }
    void add_fact(MachineFact fact, std::string_view text) { scratch_facts_.push_back({fact, pool_.intern(text)}); }

    Utf8TextPool &pool_;
    AuditRecordsBuilder *audit_;
    MachineRecord current_;
    std::string resolution_;
    std::vector<MachineFactEntry> scratch_facts_;
    std::vector<MachineRecord> records_;
    std::vector<MachineFactEntry> facts_;
    std::vector<int> record_of_id_;  // text position → index in records_, or -1
    MameIndexCollector groups_;
    bool replaced_ = false;
};

} // namespace vexa
