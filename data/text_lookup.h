#pragma once

#include "core/large_pages.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vexa {

// The look-up of a text pool that keeps its texts itself: an open-addressing
// table of each text's position and hash, which asks the pool whether a text
// is the one looked for. Positions are 32 bits; the slot count is a power
// of two, kept at least twice the texts by the pool that owns the table.
class TextLookup
{
public:
    static constexpr std::uint32_t none = 0xffffffffu;

    static std::uint32_t hash_of(std::string_view text)
    {
        const std::size_t full = std::hash<std::string_view>{}(text);
        return static_cast<std::uint32_t>(full ^ (full >> 32));
    }

    std::size_t slot_count() const { return slots_.size(); }

    // The position whose text has `hash` and for which `same(position)` is
    // true, or none.
    template <class Same>
    std::uint32_t find(std::uint32_t hash, Same same) const
    {
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot slot = slots_[i];
            if (slot.ref_plus_one == 0)
                return none;
            if (slot.hash == hash && same(slot.ref_plus_one - 1))
                return slot.ref_plus_one - 1;
        }
    }

    void place(std::uint32_t ref, std::uint32_t hash) { place(Slot{ref + 1, hash}); }

    // `count` empty slots. A table for hundreds of thousands of texts is
    // megabytes, written whole at once: on large pages where the system
    // gives them.
    void reset(std::size_t count)
    {
        std::vector<Slot> fresh;
        large_pages::reserve(fresh, count);
        fresh.resize(count);
        slots_ = std::move(fresh);
        mask_ = count - 1;
    }

    // `count` slots, with every position kept: the stored hash gives each
    // its new place without reading its text again.
    void grow_to(std::size_t count)
    {
        std::vector<Slot> old = std::move(slots_);
        reset(count);
        for (const Slot &slot : old)
            if (slot.ref_plus_one != 0)
                place(slot);
    }

    void clear()
    {
        slots_ = std::vector<Slot>();
        mask_ = 0;
    }

private:
    struct Slot
    {
        std::uint32_t ref_plus_one = 0;
        std::uint32_t hash = 0;
    };

    void place(Slot slot)
    {
        for (std::size_t i = slot.hash & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].ref_plus_one == 0) {
                slots_[i] = slot;
                return;
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

} // namespace vexa
