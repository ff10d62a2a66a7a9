#include "data/row_lookup.h"

#include "core/large_pages.h"

#include <functional>
#include <string_view>

namespace vexa {

void RowLookup::clear()
{
    slots_.clear();
    slots_.shrink_to_fit();
    mask_ = 0;
}

std::uint32_t RowLookup::hash_of(QStringView id)
{
    const std::size_t full = std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t *>(id.data()), static_cast<std::size_t>(id.size())));
    return static_cast<std::uint32_t>(full ^ (full >> 32));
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
