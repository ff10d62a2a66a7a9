#include "data/mame_machine_reader.h"

#include <algorithm>
#include <cstdio>

namespace vexa {

namespace {

bool is_yes(const char *value)
{
    return value && name_is(value, "yes");
}

} // namespace

MameMachineReader::MameMachineReader(Utf8TextPool &pool, AuditRecordsBuilder *audit) : pool_(pool), audit_(audit)
{
    records_.reserve(1 << 16);
    facts_.reserve(1 << 19);
}

void MameMachineReader::probe(const char *name, const char **attributes)
{
    if (!version_done_) {
        if (name_is(name, "mame")) {
            const char *build = attribute(attributes, "build");
            version_ = build ? QString::fromUtf8(build) : QString();
            version_done_ = true;
        } else if (++version_starts_ >= 100) {
            version_done_ = true;
        }
    }
    if (!element_name_fixed_) {
        if (name_is(name, "machine") || name_is(name, "game")) {
            element_name_ = name;
            element_name_fixed_ = true;
        } else if (++other_elements_ >= 10000) {
            element_name_fixed_ = true;
        }
    }
}

void MameMachineReader::start_element(const char *name, const char **attributes)
{
    ++depth_;
    if (text_open_) {
        // Like the text of an element in a tree, the text ends at its first
        // child element.
        text_open_ = false;
        stream().set_text_wanted(false);
    }
    if (!version_done_ || !element_name_fixed_)
        probe(name, attributes);
    if (machine_depth_ == 0) {
        if (element_name_fixed_ && name_is(name, element_name_))
            begin_machine(attributes);
        return;
    }
    if (skipping_)
        return;
    const int level = depth_ - machine_depth_;
    if (level == 1) {
        machine_child(name, attributes);
    } else if (level == 2 && in_input_ && name_is(name, "control")) {
        if (const char *type = attribute(attributes, "type"))
            add_fact(MachineFact::InputControl, pool_.intern(type));
    }
}

void MameMachineReader::begin_machine(const char **attributes)
{
    machine_depth_ = depth_;
    current_ = MachineRecord();
    scratch_facts_.clear();
    const char *id = nullptr;
    const char *cloneof = nullptr;
    const char *romof = nullptr;
    for (const char **a = attributes; *a; a += 2) {
        const char *key = a[0];
        const char *value = a[1];
        if (name_is(key, "name"))
            id = value;
        else if (name_is(key, "sourcefile"))
            current_.sourcefile = pool_.intern(value);
        else if (name_is(key, "cloneof")) {
            current_.cloneof = pool_.intern(cloneof = value);
            current_.parent = pool_.intern_id(value);
        } else if (name_is(key, "romof"))
            current_.romof = pool_.intern(romof = value);
        else if (name_is(key, "isbios"))
            current_.isbios = is_yes(value);
        else if (name_is(key, "isdevice"))
            current_.isdevice = is_yes(value);
        else if (name_is(key, "ismechanical"))
            current_.ismechanical = is_yes(value);
    }
    skipping_ = id == nullptr;
    if (!id)
        return;
    current_.id = pool_.intern_id(id);
    if (audit_) {
        audit_->begin_entry({}, id);
        if (cloneof)
            audit_->set_cloneof(cloneof);
        if (romof)
            audit_->set_romof(romof);
        audit_->set_flags(static_cast<std::uint8_t>((current_.isbios ? AuditEntry::is_bios : 0)
                                                    | (current_.isdevice ? AuditEntry::is_device : 0)));
    }
}

void MameMachineReader::begin_text(StrRef *target)
{
    text_target_ = target;
    text_depth_ = depth_;
    text_open_ = true;
    text_.clear();
    stream().set_text_wanted(true);
}

void MameMachineReader::machine_child(const char *name, const char **attributes)
{
    switch (name[0]) {
    case 'r':
        if (name_is(name, "rom")) {
            if (audit_)
                audit_->add_file(AuditFileAttributes::from(attributes), false);
            if (const char *status = attribute(attributes, "status")) {
                if (name_is(status, "nodump"))
                    current_.has_nodump = true;
                else if (name_is(status, "baddump"))
                    current_.has_baddump = true;
            }
        }
        break;
    case 'd':
        if (name_is(name, "disk")) {
            if (audit_)
                audit_->add_file(AuditFileAttributes::from(attributes), true);
            if (const char *status = attribute(attributes, "status")) {
                if (name_is(status, "nodump")) {
                    current_.has_nodump = true;
                } else if (name_is(status, "baddump")) {
                    current_.has_baddump = true;
                    current_.has_chd = true;
                } else if (name_is(status, "good")) {
                    current_.has_chd = true;
                }
            }
        } else if (name_is(name, "device_ref")) {
            if (audit_)
                if (const char *device = attribute(attributes, "name"))
                    audit_->add_device(device);
        } else if (name_is(name, "description")) {
            begin_text(&current_.description);
        } else if (name_is(name, "driver")) {
            const char *status = attribute(attributes, "status");
            const char *savestate = attribute(attributes, "savestate");
            current_.status = status ? pool_.intern(status) : MachineRecord::absent;
            current_.savestate = savestate ? pool_.intern(savestate) : MachineRecord::absent;
        } else if (name_is(name, "display")) {
            ++current_.display_number;
            const char *width = nullptr;
            const char *height = nullptr;
            const char *rotate = nullptr;
            for (const char **a = attributes; *a; a += 2) {
                const char *key = a[0];
                if (name_is(key, "type"))
                    add_fact(MachineFact::DisplayType, pool_.intern(a[1]));
                else if (name_is(key, "refresh"))
                    add_fact(MachineFact::DisplayRefresh, pool_.intern(a[1]));
                else if (name_is(key, "rotate"))
                    add_fact(MachineFact::DisplayRotate, pool_.intern(rotate = a[1]));
                else if (name_is(key, "width"))
                    width = a[1];
                else if (name_is(key, "height"))
                    height = a[1];
            }
            if (width && height) {
                resolution_.assign(width);
                resolution_.push_back('x');
                resolution_.append(height);
                if (rotate) {
                    resolution_.append(" (");
                    resolution_.append(rotate);
                    resolution_.push_back(')');
                }
                add_fact(MachineFact::DisplayResolution, pool_.intern(resolution_));
            }
        }
        break;
    case 'c':
        if (name_is(name, "chip")) {
            const char *chip = attribute(attributes, "name");
            const char *type = attribute(attributes, "type");
            if (chip && type) {
                if (name_is(type, "cpu"))
                    add_fact(MachineFact::ChipCpu, pool_.intern(chip));
                else if (name_is(type, "audio"))
                    add_fact(MachineFact::ChipAudio, pool_.intern(chip));
            }
        }
        break;
    case 's':
        if (name_is(name, "sound")) {
            const char *channels = attribute(attributes, "channels");
            current_.sound_channels = channels ? pool_.intern(channels) : MachineRecord::absent;
        } else if (name_is(name, "sample")) {
            current_.has_sample = true;
        } else if (name_is(name, "softwarelist")) {
            current_.has_softwarelist = true;
            if (const char *list = attribute(attributes, "name")) {
                resolution_.assign(list);
                resolution_.append(".xml");
                add_fact(MachineFact::SoftwareList, pool_.intern(resolution_));
            }
        }
        break;
    case 'i':
        if (name_is(name, "input")) {
            in_input_ = true;
            const char *players = attribute(attributes, "players");
            current_.input_players = players ? pool_.intern(players) : MachineRecord::absent;
        }
        break;
    case 'y':
        if (name_is(name, "year"))
            begin_text(&current_.year);
        break;
    case 'm':
        if (name_is(name, "manufacturer"))
            begin_text(&current_.manufacturer);
        break;
    default:
        break;
    }
}

void MameMachineReader::text(const char *text, int length)
{
    text_.append(text, static_cast<std::size_t>(length));
}

void MameMachineReader::end_element(const char *)
{
    if (text_target_ && depth_ == text_depth_) {
        *text_target_ = pool_.intern(text_);
        text_target_ = nullptr;
        if (text_open_) {
            text_open_ = false;
            stream().set_text_wanted(false);
        }
    }
    if (machine_depth_ != 0) {
        if (depth_ == machine_depth_)
            finish_machine();
        else if (depth_ == machine_depth_ + 1)
            in_input_ = false;
    }
    --depth_;
}

void MameMachineReader::finish_machine()
{
    machine_depth_ = 0;
    in_input_ = false;
    if (skipping_) {
        skipping_ = false;
        return;
    }
    std::sort(scratch_facts_.begin(), scratch_facts_.end());
    scratch_facts_.erase(std::unique(scratch_facts_.begin(), scratch_facts_.end()), scratch_facts_.end());
    current_.facts_begin = static_cast<std::uint32_t>(facts_.size());
    facts_.insert(facts_.end(), scratch_facts_.begin(), scratch_facts_.end());
    current_.facts_end = static_cast<std::uint32_t>(facts_.size());

    // A later machine with the same id replaces the earlier one in its place.
    if (record_of_id_.size() <= current_.id)
        record_of_id_.resize(static_cast<std::size_t>(current_.id) + 1 + (record_of_id_.size() >> 1), -1);
    int &slot = record_of_id_[current_.id];
    if (slot >= 0) {
        records_[static_cast<std::size_t>(slot)] = current_;
    } else {
        slot = static_cast<int>(records_.size());
        records_.push_back(current_);
    }
    ++machines_read_;
    if (machines_read_ % 1000 == 0)
        std::fprintf(stderr, "machine list: %d machines read\n", machines_read_);
}

} // namespace vexa
