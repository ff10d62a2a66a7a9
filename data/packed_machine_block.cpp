/*
 * Appends machine entries to a byte string and reads them back in the same order. The reader moves
 * a cursor over the bytes and returns views into them, so the bytes must outlive the texts.
 * Lengths are in native byte order, which suits blocks that stay in one process.
 */
#include "data/packed_machine_block.h"

#include <cstring>

namespace vexa {

namespace {

constexpr std::uint32_t absent_length = 0xffffffffu;

} // namespace

void PackedMachineBlock::append(std::string &block, MachineEntryKind kind,
                                std::initializer_list<std::optional<std::string_view>> texts)
{
    // Two header bytes, then four per length: an entry without texts takes 2 bytes, a Device named
    // "z80" 2 + 4 + 3 = 9.
    std::size_t bytes = 2;
    for (const std::optional<std::string_view> &text : texts)
        bytes += 4 + (text ? text->size() : 0);
    // One resize and plain copies: appending piece by piece checks the
    // capacity at every step, for millions of entries.
    const std::size_t start = block.size();
    block.resize(start + bytes);
    char *out = block.data() + start;
    *out++ = static_cast<char>(kind);
    *out++ = static_cast<char>(texts.size());
    for (const std::optional<std::string_view> &text : texts) {
        const std::uint32_t length = text ? static_cast<std::uint32_t>(text->size()) : absent_length;
        std::memcpy(out, &length, 4);
        out += 4;
        if (text) {
            std::memcpy(out, text->data(), text->size());
            out += text->size();
        }
    }
}

bool PackedMachineBlock::next(PackedMachineEntry &entry)
{
    // Blocks are written by append() in this process, so their layout is
    // trusted.
    if (at_ + 2 > bytes_.size())
        return false;
    entry.kind = static_cast<MachineEntryKind>(bytes_[at_]);
    const std::size_t count = static_cast<unsigned char>(bytes_[at_ + 1]);
    at_ += 2;
    // Runs over all nine places, not just `count`, to clear what a reused entry still holds.
    // Writers must not pass more than nine texts, or the surplus would be read as the next entry.
    for (std::size_t i = 0; i < PackedMachineEntry::max_texts; ++i) {
        if (i >= count) {
            entry.texts[i].reset();
            continue;
        }
        std::uint32_t length = 0;
        std::memcpy(&length, bytes_.data() + at_, 4);
        at_ += 4;
        if (length == absent_length) {
            entry.texts[i].reset();
            continue;
        }
        entry.texts[i] = bytes_.substr(at_, length);
        at_ += length;
    }
    return true;
}

} // namespace vexa
