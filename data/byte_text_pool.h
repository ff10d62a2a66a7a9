#pragma once

#include "data/text_lookup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// Holds each distinct byte text once, all in one buffer, and refers to them
// by position. The audit's names are compared as bytes (with archive member
// names and file names), never shown in bulk, so they stay UTF-8 as written
// rather than becoming QStrings.
class ByteTextPool
{
public:
    using Ref = std::uint32_t;
    // No text: an attribute that was not there.
    static constexpr Ref none = 0xffffffffu;

    ByteTextPool();

    Ref intern(std::string_view text);
    // Appends without looking for an equal text, for loading texts that are
    // known to be distinct; the look-up is built on the next intern().
    Ref append_unique(std::string_view text);
    void reserve(std::size_t texts, std::size_t bytes);
    // Room for texts that will come through append_unique(), without
    // sizing the look-up for them.
    void reserve_unique(std::size_t texts, std::size_t bytes);
    // Replaces every text at once: `offsets` holds where each text begins
    // in `bytes` and, last, the end of the bytes. False, leaving the pool
    // empty, when the offsets do not ascend from 0 to the end.
    bool assign(std::string bytes, std::vector<std::uint32_t> offsets);
    // Frees the look-up table, for a pool that is only read from now on;
    // the next intern() builds it again.
    void drop_lookup();

    std::string_view at(Ref ref) const
    {
        return std::string_view(bytes_.data() + offsets_[ref], offsets_[ref + 1] - offsets_[ref]);
    }
    Ref size() const { return static_cast<Ref>(offsets_.size() - 1); }
    const std::string &bytes() const { return bytes_; }

private:
    void rebuild(std::size_t slots);

    std::string bytes_;
    std::vector<std::uint32_t> offsets_;  // size() + 1 of them
    TextLookup lookup_;
    bool lookup_complete_ = true;
};

} // namespace vexa
