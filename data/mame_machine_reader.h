#pragma once

#include "data/audit_records_builder.h"
#include "data/mame_machine_record.h"
#include "data/utf8_text_pool.h"
#include "data/xml_stream_reader.h"

#include <QString>

#include <string>
#include <vector>

namespace vexa {

// Turns the element events of MAME's machine list into one MachineRecord
// per machine, in document order. A machine is kept as a record as soon as
// its element ends; nothing else of the element is retained.
class MameMachineReader final : public XmlStreamHandler
{
public:
    // With `audit`, each machine's roms, disks and devices are collected
    // there too.
    explicit MameMachineReader(Utf8TextPool &pool, AuditRecordsBuilder *audit = nullptr);

    void start_element(const char *name, const char **attributes) override;
    void end_element(const char *name) override;
    void text(const char *text, int length) override;

    // The `build` attribute of the first `mame` element among the first 100
    // elements; empty when there is none.
    const QString &version() const { return version_; }
    const std::vector<MachineRecord> &records() const { return records_; }
    const std::vector<MachineFactEntry> &facts() const { return facts_; }

private:
    void probe(const char *name, const char **attributes);
    void begin_machine(const char **attributes);
    void machine_child(const char *name, const char **attributes);
    void begin_text(StrRef *target);
    void finish_machine();
    void add_fact(MachineFact fact, StrRef text) { scratch_facts_.push_back({fact, text}); }

    Utf8TextPool &pool_;
    AuditRecordsBuilder *audit_;

    // The two look-ups at the start of the file: the version and whether
    // machines are `machine` elements (current MAME) or `game` (old MAME).
    QString version_;
    int version_starts_ = 0;
    bool version_done_ = false;
    int other_elements_ = 0;
    bool element_name_fixed_ = false;
    std::string element_name_ = "machine";

    int machines_read_ = 0;
    int depth_ = 0;
    int machine_depth_ = 0;  // 0: not inside a machine
    bool skipping_ = false;
    bool in_input_ = false;
    StrRef *text_target_ = nullptr;
    int text_depth_ = 0;
    bool text_open_ = false;
    std::string text_;
    std::string resolution_;

    MachineRecord current_;
    std::vector<MachineFactEntry> scratch_facts_;
    std::vector<MachineRecord> records_;
    std::vector<MachineFactEntry> facts_;
    std::vector<int> record_of_id_;  // text position → index in records_, or -1
};

} // namespace vexa
