/*
 * Packs lists, items and files one after another into a byte string and reads them back in that
 * order. Unlike a machine entry, an entry stores no text count: the kind byte alone fixes how many
 * texts follow, so the append functions and next() must agree on the field counts.
 */
#include "data/packed_software_block.h"

#include <cstring>

namespace vexa {

namespace {

constexpr char list_kind = 'L';
constexpr char item_kind = 'S';
constexpr char rom_kind = 'R';
constexpr char disk_kind = 'D';
// Kept apart from length 0, which marks a text that is present but empty.
constexpr std::uint32_t absent_length = 0xffffffffu;

void append_length(std::string &block, std::uint32_t length)
{
    char bytes[4];
    std::memcpy(bytes, &length, 4);
    block.append(bytes, 4);
}

} // namespace

void PackedSoftwareBlock::append_list(std::string &block, std::string_view name)
{
    block.push_back(list_kind);
    append_length(block, static_cast<std::uint32_t>(name.size()));
    block.append(name);
}

void PackedSoftwareBlock::append_item(std::string &block,
                                      const std::array<const std::string *, software_field_count> &fields)
{
    block.push_back(item_kind);
    // The array order is the SoftwareField order, and next() fills the fields by the same
    // positions.
    for (const std::string *text : fields) {
        if (!text) {
            append_length(block, absent_length);
            continue;
        }
        append_length(block, static_cast<std::uint32_t>(text->size()));
        block.append(*text);
    }
}

void PackedSoftwareBlock::append_file(std::string &block, bool disk,
                                      const std::array<const char *, software_file_field_count> &fields)
{
    block.push_back(disk ? disk_kind : rom_kind);
    for (const char *text : fields) {
        if (!text) {
            append_length(block, absent_length);
            continue;
        }
        // Attribute values end at their first zero byte, while the strings of append_item() carry
        // their own size.
        const std::size_t length = std::strlen(text);
        append_length(block, static_cast<std::uint32_t>(length));
        block.append(text, length);
    }
}

std::optional<std::string_view> PackedSoftwareBlock::text()
{
    // Copied with memcpy because a length can start at an odd address. Reading "abc" moves the
    // cursor by 7, an absent or empty text by 4, so calls must follow the order of writing.
    std::uint32_t length = 0;
    std::memcpy(&length, bytes_.data() + at_, 4);
    at_ += 4;
    if (length == absent_length)
        return std::nullopt;
    const std::string_view out = bytes_.substr(at_, length);
    at_ += length;
    return out;
}

bool PackedSoftwareBlock::next(PackedSoftwareEntry &entry)
{
    // Blocks are written by append_list()/append_item() in this process, so
    // their layout is trusted.
    if (at_ >= bytes_.size())
        return false;
    const char kind = bytes_[at_++];
    if (kind == list_kind) {
        entry.kind = PackedSoftwareEntry::Kind::List;
        // Only `kind` and `list` are set; a reused entry keeps its older fields and file, so
        // callers must look at `kind` first.
        entry.list = text().value_or(std::string_view());
        return true;
    }
    if (kind == rom_kind || kind == disk_kind) {
        entry.kind = PackedSoftwareEntry::Kind::File;
        entry.disk = kind == disk_kind;
        for (auto &field : entry.file)
            field = text();
        return true;
    }
    entry.kind = PackedSoftwareEntry::Kind::Item;
    for (auto &field : entry.fields)
        field = text();
    return true;
}

} // namespace vexa
