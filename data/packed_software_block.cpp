#include "data/packed_software_block.h"

#include <cstring>

namespace vexa {

namespace {

constexpr char list_kind = 'L';
constexpr char item_kind = 'S';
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
    for (const std::string *text : fields) {
        if (!text) {
            append_length(block, absent_length);
            continue;
        }
        append_length(block, static_cast<std::uint32_t>(text->size()));
        block.append(*text);
    }
}

std::optional<std::string_view> PackedSoftwareBlock::text()
{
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
    entry.is_list = kind == list_kind;
    if (entry.is_list) {
        entry.list = text().value_or(std::string_view());
        return true;
    }
    for (auto &field : entry.fields)
        field = text();
    return true;
}

} // namespace vexa
