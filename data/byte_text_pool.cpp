/*
 * Appends texts end to end and marks each boundary with an offset, while a hash table on the side
 * finds equal texts. Lookups by content need that table complete; append_unique(), assign() and
 * drop_lookup() just mark it stale, and the next intern() pays for one rebuild over all the texts.
 */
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

void ByteTextPool::rebuild(std::size_t slots)
{
    // Places the texts without comparing them, so equal texts that came through append_unique()
    // keep separate refs.
    lookup_.reset(slots);
    for (Ref ref = 0; ref < size(); ++ref)
        lookup_.place(ref, TextLookup::hash_of(at(ref)));
    lookup_complete_ = true;
}

void ByteTextPool::reserve(std::size_t texts, std::size_t bytes)
{
    reserve_unique(texts, bytes);
    std::size_t wanted = lookup_.slot_count();
    while (wanted < texts * 2)
        wanted *= 2;
    if (wanted != lookup_.slot_count())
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
    // Equal neighbours pass and mean an empty text: bytes "abc" with offsets 0, 1, 1, 3 hold "a",
    // "" and "bc". Ascending to exactly the size keeps at() inside the buffer.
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
    lookup_.clear();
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
        // The floor of 1024 gives the doubling a nonzero start, whatever slot count drop_lookup()
        // leaves.
        std::size_t wanted = std::max<std::size_t>(lookup_.slot_count(), 1 << 10);
        while (wanted < (static_cast<std::size_t>(size()) + 1) * 2)
            wanted *= 2;
        rebuild(wanted);
    }
    const std::uint32_t hash = TextLookup::hash_of(text);
    if (const Ref found = lookup_.find(hash, [&](Ref ref) { return at(ref) == text; }); found != TextLookup::none)
        return found;
    bytes_.append(text);
    offsets_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    const Ref ref = size() - 1;
    // Keeps the table about half full at most: the 512th text makes 513 * 2 = 1026 > 1024, so it
    // grows to 2048.
    if ((static_cast<std::size_t>(size()) + 1) * 2 > lookup_.slot_count()) {
        // The new text is placed by the rebuild.
        rebuild(lookup_.slot_count() * 2);
        return ref;
    }
    lookup_.place(ref, hash);
    return ref;
}

} // namespace vexa
