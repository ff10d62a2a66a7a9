/*
 * Replays packed blocks into machine records. A Machine entry resets the current record and its
 * scratch facts, the entries after it fill them in, and MachineEnd moves the facts to the shared
 * array and stores the record. This half-built state lives in members, so a machine may start in
 * one block and end in the next, but blocks must be added in order. Pool positions stand for the
 * texts and also index the table that finds an earlier record of the same id.
 */
#include "data/mame_record_collector.h"

#include <algorithm>

namespace vexa {

namespace {

// An absent attribute matches nothing, not even an empty wanted text.
bool is(const std::optional<std::string_view> &text, std::string_view wanted)
{
    return text && *text == wanted;
}

} // namespace

MameRecordCollector::MameRecordCollector(Utf8TextPool &pool, AuditRecordsBuilder *audit) : pool_(pool), audit_(audit), groups_(pool)
{
    // Reservations, not limits: 65,536 records and 524,288 facts fit before the vectors have to
    // grow.
    records_.reserve(1 << 16);
    facts_.reserve(1 << 19);
}

void MameRecordCollector::add(std::string_view packed_block)
{
    PackedMachineBlock block(packed_block);
    // One entry is reused for the whole block, and its texts are views into `packed_block`, valid
    // only while those bytes live.
    PackedMachineEntry entry;
    while (block.next(entry)) {
        switch (entry.kind) {
        case MachineEntryKind::Machine:
            begin_machine(entry);
            break;
        case MachineEntryKind::Rom:
            add_file(entry, false);
            break;
        case MachineEntryKind::Disk:
            add_file(entry, true);
            break;
        case MachineEntryKind::Device:
            if (audit_ && entry.text(0))
                audit_->add_device(*entry.text(0));
            break;
        case MachineEntryKind::Description:
            current_.description = intern(entry.text(0));
            break;
        case MachineEntryKind::Year:
            current_.year = intern(entry.text(0));
            break;
        case MachineEntryKind::Manufacturer:
            current_.manufacturer = intern(entry.text(0));
            break;
        case MachineEntryKind::Driver:
            current_.status = intern(entry.text(0));
            current_.savestate = intern(entry.text(1));
            break;
        case MachineEntryKind::Display:
            add_display(entry);
            break;
        case MachineEntryKind::Chip:
            // A chip without a name, or of a type other than these two, leaves no fact.
            if (entry.text(0) && is(entry.text(1), "cpu"))
                add_fact(MachineFact::ChipCpu, *entry.text(0));
            else if (entry.text(0) && is(entry.text(1), "audio"))
                add_fact(MachineFact::ChipAudio, *entry.text(0));
            break;
        case MachineEntryKind::Sound:
            current_.sound_channels = intern(entry.text(0));
            break;
        case MachineEntryKind::Sample:
            current_.has_sample = true;
            break;
        case MachineEntryKind::SoftwareList:
            current_.has_softwarelist = true;
            if (entry.text(0)) {
                // Borrows the resolution buffer to build the name, so "nes" becomes "nes.xml". The
                // flag above is set even when the name is absent.
                resolution_.assign(*entry.text(0));
                resolution_.append(".xml");
                add_fact(MachineFact::SoftwareList, resolution_);
            }
            break;
        case MachineEntryKind::Input:
            current_.input_players = intern(entry.text(0));
            break;
        case MachineEntryKind::Control:
            if (entry.text(0))
                add_fact(MachineFact::InputControl, *entry.text(0));
            break;
        case MachineEntryKind::MachineEnd:
            finish_machine();
            break;
        }
    }
}

// The order of the intern calls decides which pool places new texts get, so the id is pooled after
// the source file and the parent names.
void MameRecordCollector::begin_machine(const PackedMachineEntry &entry)
{
    current_ = MachineRecord();
    scratch_facts_.clear();
    current_.sourcefile = intern(entry.text(1));
    if (entry.text(2)) {
        current_.cloneof = pool_.intern(*entry.text(2));
        current_.parent = pool_.intern_id(*entry.text(2));
    }
    current_.romof = intern(entry.text(3));
    // A missing name counts as an empty one, so that the id is a real pool position.
    // finish_machine() sizes a table by it, and `absent` would ask for over four billion slots.
    const std::string_view id = entry.text(0).value_or(std::string_view());
    current_.id = pool_.intern_id(id);
    current_.isbios = is(entry.text(4), "yes");
    current_.isdevice = is(entry.text(5), "yes");
    current_.ismechanical = is(entry.text(6), "yes");
    if (audit_) {
        // The audit gets the id as written, not the form intern_id() makes of it.
        audit_->begin_entry({}, id);
        if (entry.text(2))
            audit_->set_cloneof(*entry.text(2));
        if (entry.text(3))
            audit_->set_romof(*entry.text(3));
        audit_->set_flags(static_cast<std::uint8_t>((current_.isbios ? AuditEntry::is_bios : 0)
                                                    | (current_.isdevice ? AuditEntry::is_device : 0)));
    }
}

void MameRecordCollector::add_file(const PackedMachineEntry &entry, bool disk)
{
    // Positions 0 to 8 mirror the order in which Rom and Disk entries are packed; a change here
    // needs the same change in the writer.
    AuditFileAttributes file;
    file.name = entry.text(0);
    file.merge = entry.text(1);
    file.bios = entry.text(2);
    file.region = entry.text(3);
    file.size = entry.text(4);
    file.crc = entry.text(5);
    file.sha1 = entry.text(6);
    file.status = entry.text(7);
    file.optional = entry.text(8);
    if (audit_)
        audit_->add_file(file, disk);
    // A baddump disk sets both has_baddump and has_chd; a baddump rom sets only the first and
    // keeps has_chd as an earlier disk left it. A nodump disk does not count as a CHD, and a file
    // without a status changes nothing.
    if (is(file.status, "nodump")) {
        current_.has_nodump = true;
    } else if (is(file.status, "baddump")) {
        current_.has_baddump = true;
        current_.has_chd = current_.has_chd || disk;
    } else if (disk && is(file.status, "good")) {
        current_.has_chd = true;
    }
}

void MameRecordCollector::add_display(const PackedMachineEntry &entry)
{
    // Counts the element even when it has no attributes, so the number can exceed that of the
    // distinct display facts.
    ++current_.display_number;
    // In the order MAME writes the attributes, so the texts take the pool
    // places they take in a reader that pools them as they come.
    if (entry.text(0))
        add_fact(MachineFact::DisplayType, *entry.text(0));
    if (entry.text(2))
        add_fact(MachineFact::DisplayRotate, *entry.text(2));
    if (entry.text(1))
        add_fact(MachineFact::DisplayRefresh, *entry.text(1));
    const std::optional<std::string_view> &width = entry.text(3);
    const std::optional<std::string_view> &height = entry.text(4);
    // Both dimensions are needed: 320 and 240 give "320x240", and with a rotation of 90 "320x240
    // (90)".
    if (width && height) {
        resolution_.assign(*width);
        resolution_.push_back('x');
        resolution_.append(*height);
        if (entry.text(2)) {
            resolution_.append(" (");
            resolution_.append(*entry.text(2));
            resolution_.push_back(')');
        }
        add_fact(MachineFact::DisplayResolution, resolution_);
    }
}

void MameRecordCollector::finish_machine()
{
    // std::unique drops only neighbouring duplicates, hence the sort first. It orders by kind,
    // then by pool position, not alphabetically. Two displays of the same type leave one
    // DisplayType fact.
    std::sort(scratch_facts_.begin(), scratch_facts_.end());
    scratch_facts_.erase(std::unique(scratch_facts_.begin(), scratch_facts_.end()), scratch_facts_.end());
    // With 100 facts stored and 3 new ones, the range is [100, 103); a machine without facts gets
    // an empty range.
    current_.facts_begin = static_cast<std::uint32_t>(facts_.size());
    facts_.insert(facts_.end(), scratch_facts_.begin(), scratch_facts_.end());
    current_.facts_end = static_cast<std::uint32_t>(facts_.size());

    // A later machine with the same id replaces the earlier one in its place.
    if (record_of_id_.size() <= current_.id)
        record_of_id_.resize(static_cast<std::size_t>(current_.id) + 1 + (record_of_id_.size() >> 1), -1);
    // The reference is taken after the resize, which may move the table. Growth adds half the old
    // size: 1,000 slots and id 1,200 give 1,200 + 1 + 500 = 1,701, the new ones holding -1.
    int &slot = record_of_id_[current_.id];
    if (slot >= 0) {
        // The facts of the replaced record stay in the shared array, with no record pointing to
        // them.
        records_[static_cast<std::size_t>(slot)] = current_;
        replaced_ = true;
    } else {
        // Set before the push, while the size is still the index the record will get.
        slot = static_cast<int>(records_.size());
        records_.push_back(current_);
        if (!replaced_)
            groups_.add(current_, facts_);
    }
}

} // namespace vexa
