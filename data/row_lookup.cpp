#include "data/row_lookup.h"

#include "core/large_pages.h"

#include <cstring>

namespace vexa {

void RowLookup::clear()
{
    slots_.clear();
    slots_.shrink_to_fit();
    mask_ = 0;
}

std::uint32_t RowLookup::hash_of(QStringView id)
{
    // Four UTF-16 units a step, each step an xor, a multiply and a shift,
    // then a final mix so that the low bits the table is indexed by depend
    // on every unit: ids are short and alike ("36greatp10", "36greatp11"),
    // and a general byte hash spent most of building the table.
    constexpr std::uint64_t multiplier = 0x9e3779b97f4a7c15ull;
    const char16_t *units = reinterpret_cast<const char16_t *>(id.data());
    std::size_t left = static_cast<std::size_t>(id.size());
    std::uint64_t hash = multiplier ^ left;
    for (; left >= 4; left -= 4, units += 4) {
        std::uint64_t word;
        std::memcpy(&word, units, sizeof word);
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, units, left * sizeof(char16_t));
        hash = (hash ^ word) * multiplier;
    }
    hash ^= hash >> 32;
    hash *= 0xd6e8feb86659fd93ull;
    hash ^= hash >> 32;
    return static_cast<std::uint32_t>(hash);
}

void RowLookup::prepare(int rows)
{
    // At most half the slots in use keeps the runs of a probe short.
    std::size_t wanted = 16;
    while (wanted < static_cast<std::size_t>(rows) * 2)
        wanted *= 2;
    std::vector<Slot> fresh;
    large_pages::reserve(fresh, wanted);
    fresh.resize(wanted);
    slots_ = std::move(fresh);
    mask_ = wanted - 1;
}

void RowLookup::place(int row, std::uint32_t hash)
{
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        if (slots_[i].row_plus_one == 0) {
            slots_[i] = {static_cast<std::uint32_t>(row) + 1, hash};
            return;
        }
    }
}

} // namespace vexa
