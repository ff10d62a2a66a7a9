/*
 * Turns the XML events of MAME's machine list into packed entries, gathered in blocks that go to a
 * queue. A machine's start tag opens it with a Machine entry, its direct children and the controls
 * inside `input` add theirs, and its end tag closes it with MachineEnd. The element depth,
 * compared with the depth of the open machine, tells what role an element plays. Blocks are handed
 * over only between machines, and flush() has to be called after the last one to pass on what is
 * left.
 */
#include "data/mame_machine_reader.h"

#include "data/audit_records_builder.h"
#include "data/packed_machine_block.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace vexa {

namespace {

// A null pointer becomes "no value", which keeps a missing attribute apart from one that is
// present but empty.
std::optional<std::string_view> value(const char *text)
{
    return text ? std::optional<std::string_view>(text) : std::nullopt;
}

std::optional<std::string_view> value(const char **attributes, std::string_view name)
{
    return value(attribute(attributes, name));
}

} // namespace

MameMachineReader::MameMachineReader(TextBlockQueue &out, bool with_files) : out_(out), with_files_(with_files)
{
    // A block is passed on at the first machine end at or past `block_size`, so it usually
    // overshoots; the extra 4096 bytes make room for that without another allocation.
    block_.reserve(block_size + 4096);
}

void MameMachineReader::probe(const char *name, const char **attributes)
{
    // The version is looked for in the first 100 start tags at most; after that it stays as it
    // was.
    if (!version_done_) {
        if (name_is(name, "mame")) {
            const char *build = attribute(attributes, "build");
            version_ = build ? QString::fromUtf8(build) : QString();
            version_done_ = true;
        } else if (++version_starts_ >= 100) {
            version_done_ = true;
        }
    }
    // The list's machines are called either "machine" or "game", and the first of these seen
    // decides for the whole document. After 10000 other elements the search ends and
    // `element_name_` keeps the value it had.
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
    // Runs before the machine test below, so the element that settles the name is itself read as a
    // machine.
    if (!version_done_ || !element_name_fixed_)
        probe(name, attributes);
    // Zero means that no machine is open. While one is, an element of the same name inside it does
    // not start another.
    if (machine_depth_ == 0) {
        if (element_name_fixed_ && name_is(name, element_name_))
            begin_machine(attributes);
        return;
    }
    if (skipping_)
        return;
    // With the root at depth 1 and a machine at 2, `input` at 3 is level 1 and its `control` at 4
    // is level 2. Deeper elements are ignored.
    const int level = depth_ - machine_depth_;
    if (level == 1) {
        machine_child(name, attributes);
    } else if (level == 2 && in_input_ && name_is(name, "control")) {
        if (const char *type = attribute(attributes, "type"))
            PackedMachineBlock::append(block_, MachineEntryKind::Control, {value(type)});
    }
}

void MameMachineReader::begin_machine(const char **attributes)
{
    // Set even for a machine that will be skipped, so that its children are passed over and its
    // end tag is recognised.
    machine_depth_ = depth_;
    const char *id = nullptr;
    const char *sourcefile = nullptr;
    const char *cloneof = nullptr;
    const char *romof = nullptr;
    const char *isbios = nullptr;
    const char *isdevice = nullptr;
    const char *ismechanical = nullptr;
    // Attributes come as name and value pointers in turn, ended by a null. One pass picks out all
    // seven.
    for (const char **a = attributes; *a; a += 2) {
        const char *key = a[0];
        if (name_is(key, "name"))
            id = a[1];
        else if (name_is(key, "sourcefile"))
            sourcefile = a[1];
        else if (name_is(key, "cloneof"))
            cloneof = a[1];
        else if (name_is(key, "romof"))
            romof = a[1];
        else if (name_is(key, "isbios"))
            isbios = a[1];
        else if (name_is(key, "isdevice"))
            isdevice = a[1];
        else if (name_is(key, "ismechanical"))
            ismechanical = a[1];
    }
    // A machine without a name cannot be listed; nothing of it is handed on.
    skipping_ = id == nullptr;
    if (!skipping_)
        PackedMachineBlock::append(block_, MachineEntryKind::Machine,
                                   {value(id), value(sourcefile), value(cloneof), value(romof), value(isbios),
                                    value(isdevice), value(ismechanical)});
}

// Two states are kept: `text_open_` ends at the first child element, while `text_kind_` lasts
// until the element itself closes. For a year written as 19, then a child element, then 87, the
// entry therefore holds "19".
void MameMachineReader::begin_text(int kind)
{
    text_kind_ = kind;
    text_depth_ = depth_;
    text_open_ = true;
    text_.clear();
    stream().set_text_wanted(true);
}

void MameMachineReader::add_file(const char **attributes, bool disk)
{
    const MachineEntryKind kind = disk ? MachineEntryKind::Disk : MachineEntryKind::Rom;
    if (!with_files_) {
        // Only the dump status counts for the data set; it sits where the
        // audit's attributes keep it.
        const std::optional<std::string_view> none;
        // Seven empty values put the status eighth, the same place it has in the full form below.
        PackedMachineBlock::append(block_, kind,
                                   {none, none, none, none, none, none, none, value(attributes, "status")});
        return;
    }
    const AuditFileAttributes file = AuditFileAttributes::from(attributes);
    PackedMachineBlock::append(block_, kind,
                               {file.name, file.merge, file.bios, file.region, file.size, file.crc, file.sha1,
                                file.status, file.optional});
}

// The first letter narrows the choice, so most elements cost one or two name comparisons; the full
// name still decides. Elements not named here add nothing.
void MameMachineReader::machine_child(const char *name, const char **attributes)
{
    switch (name[0]) {
    case 'r':
        if (name_is(name, "rom"))
            add_file(attributes, false);
        break;
    case 'd':
        if (name_is(name, "disk")) {
            add_file(attributes, true);
        } else if (name_is(name, "device_ref")) {
            // Device references are handed on only when files are wanted too, and one without a
            // name is dropped.
            if (with_files_)
                if (const char *device = attribute(attributes, "name"))
                    PackedMachineBlock::append(block_, MachineEntryKind::Device, {value(device)});
        } else if (name_is(name, "description")) {
            begin_text(static_cast<int>(MachineEntryKind::Description));
        } else if (name_is(name, "driver")) {
            PackedMachineBlock::append(block_, MachineEntryKind::Driver,
                                       {value(attributes, "status"), value(attributes, "savestate")});
        } else if (name_is(name, "display")) {
            const char *type = nullptr;
            const char *refresh = nullptr;
            const char *rotate = nullptr;
            const char *width = nullptr;
            const char *height = nullptr;
            for (const char **a = attributes; *a; a += 2) {
                const char *key = a[0];
                if (name_is(key, "type"))
                    type = a[1];
                else if (name_is(key, "refresh"))
                    refresh = a[1];
                else if (name_is(key, "rotate"))
                    rotate = a[1];
                else if (name_is(key, "width"))
                    width = a[1];
                else if (name_is(key, "height"))
                    height = a[1];
            }
            PackedMachineBlock::append(block_, MachineEntryKind::Display,
                                       {value(type), value(refresh), value(rotate), value(width), value(height)});
        }
        break;
    case 'c':
        if (name_is(name, "chip"))
            PackedMachineBlock::append(block_, MachineEntryKind::Chip,
                                       {value(attributes, "name"), value(attributes, "type")});
        break;
    case 's':
        if (name_is(name, "sound"))
            PackedMachineBlock::append(block_, MachineEntryKind::Sound, {value(attributes, "channels")});
        else if (name_is(name, "sample"))
            PackedMachineBlock::append(block_, MachineEntryKind::Sample);
        else if (name_is(name, "softwarelist"))
            PackedMachineBlock::append(block_, MachineEntryKind::SoftwareList, {value(attributes, "name")});
        break;
    case 'i':
        if (name_is(name, "input")) {
            // Lets start_element() accept `control` elements, which count only directly inside
            // `input`. The flag is cleared when that child of the machine closes.
            in_input_ = true;
            PackedMachineBlock::append(block_, MachineEntryKind::Input, {value(attributes, "players")});
        }
        break;
    case 'y':
        if (name_is(name, "year"))
            begin_text(static_cast<int>(MachineEntryKind::Year));
        break;
    case 'm':
        if (name_is(name, "manufacturer"))
            begin_text(static_cast<int>(MachineEntryKind::Manufacturer));
        break;
    default:
        break;
    }
}

void MameMachineReader::text(const char *text, int length)
{
    // Appended rather than assigned, so a text delivered in several pieces ends up whole.
    text_.append(text, static_cast<std::size_t>(length));
}

// `depth_` is still that of the closing element here and is lowered last, so it can be compared
// with the depths stored at the start tag.
void MameMachineReader::end_element(const char *)
{
    if (text_kind_ >= 0 && depth_ == text_depth_) {
        // Written at the end tag, so an element without text still gives an entry, with an empty
        // text.
        PackedMachineBlock::append(block_, static_cast<MachineEntryKind>(text_kind_), {std::string_view(text_)});
        text_kind_ = -1;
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
    // No Machine entry was written for a skipped machine, so it gets no MachineEnd and is not
    // counted.
    if (skipping_) {
        skipping_ = false;
        return;
    }
    PackedMachineBlock::append(block_, MachineEntryKind::MachineEnd);
    // Checked only after MachineEnd, so a machine is never split between two blocks. The swap puts
    // the spare string in `block_` and leaves the full one in `next`, which goes to the queue.
    if (block_.size() >= block_size) {
        std::string next = out_.spare();
        next.reserve(block_size + 4096);
        std::swap(block_, next);
        out_.push(std::move(next));
    }
    ++machines_read_;
    if (machines_read_ % 1000 == 0)
        std::fprintf(stderr, "machine list: %d machines read\n", machines_read_);
}

// Hands on the last block, which is usually below `block_size` and so was not pushed by
// finish_machine(). With nothing gathered, no empty block is sent.
void MameMachineReader::flush()
{
    if (!block_.empty()) {
        out_.push(std::move(block_));
        // A moved-from string has an unspecified value, so a fresh one makes sure that a second
        // flush() does not push anything.
        block_ = std::string();
    }
}

} // namespace vexa
