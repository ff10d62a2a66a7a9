#include "data/byte_text_pool.h"

#include "core/large_pages.h"

#include <algorithm>
#include <functional>

namespace vexa {

ByteTextPool::ByteTextPool()
{
    offsets_.push_back(0);
    rebuild(1 << 10);
}

std::uint32_t ByteTextPool::hash_of(std::string_view text)
{
    const std::size_t full = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(full ^ (full >> 32));
}

void ByteTextPool::place(Slot slot)
{
    for (std::size_t i = slot.hash & mask_;; i = (i + 1) & mask_) {
        if (slots_[i].ref_plus_one == 0) {
            slots_[i] = slot;
            return;
        }
    }
}

void ByteTextPool::rebuild(std::size_t slots)
{
    // A table for hundreds of thousands of texts is megabytes, written
    // whole at once: on large pages where the system gives them.
    std::vector<Slot> fresh;
    large_pages::reserve(fresh, slots);
    fresh.resize(slots);
    slots_ = std::move(fresh);
    mask_ = slots - 1;
    for (Ref ref = 0; ref < size(); ++ref)
        place({ref + 1, hash_of(at(ref))});
    lookup_complete_ = true;
}

void ByteTextPool::reserve(std::size_t texts, std::size_t bytes)
{
    reserve_unique(texts, bytes);
    std::size_t wanted = slots_.size();
    while (wanted < texts * 2)
        wanted *= 2;
    if (wanted != slots_.size())
        rebuild(wanted);
}

void ByteTextPool::reserve_unique(std::size_t texts, std::size_t bytes)
{
    if (bytes > bytes_.size())
        large_pages::reserve(bytes_, bytes - bytes_.size());
    if (texts + 1 > offsets_.size())
        large_pages::reserve(offsets_, texts + 1 - offsets_.size());
}

bool ByteTextPool::assign(std::string bytes, std::vector<std::uint32_t> offsets)
{
    bool ok = !offsets.empty() && offsets.front() == 0 && offsets.back() == bytes.size();
    for (std::size_t i = 1; ok && i < offsets.size(); ++i)
        ok = offsets[i - 1] <= offsets[i];
    if (!ok) {
        *this = ByteTextPool();
        return false;
    }
    bytes_ = std::move(bytes);
    offsets_ = std::move(offsets);
    lookup_complete_ = false;
    return true;
}

void ByteTextPool::drop_lookup()
{
    slots_ = std::vector<Slot>();
    mask_ = 0;
    lookup_complete_ = false;
}

ByteTextPool::Ref ByteTextPool::append_unique(std::string_view text)
{
    bytes_.append(text);
    offsets_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    lookup_complete_ = false;
    return size() - 1;
}

ByteTextPool::Ref ByteTextPool::intern(std::string_view text)
{
    if (!lookup_complete_) {
        std::size_t wanted = std::max<std::size_t>(slots_.size(), 1 << 10);
        while (wanted < (static_cast<std::size_t>(size()) + 1) * 2)
            wanted *= 2;
        rebuild(wanted);
    }
    const std::uint32_t hash = hash_of(text);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const Slot slot = slots_[i];
        if (slot.ref_plus_one == 0)
            break;
        if (slot.hash == hash && at(slot.ref_plus_one - 1) == text)
            return slot.ref_plus_one - 1;
    }
    bytes_.append(text);
    offsets_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    const Ref ref = size() - 1;
    if ((static_cast<std::size_t>(size()) + 1) * 2 > slots_.size()) {
        // The new text is placed by the rebuild.
        rebuild(slots_.size() * 2);
        return ref;
    }
    place({ref + 1, hash});
    return ref;
}

} // namespace vexa
