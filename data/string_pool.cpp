/*
 * Gives each text a 32-bit position in strings_ and finds it again through a hash table that is
 * rebuilt on demand. The flag lookup_complete_ says whether the table covers all of strings_; bulk
 * loading skips the table, and the next intern() fills it. The serial changes when the contents
 * are replaced or moved away, not when a text is appended.
 */
#include "data/string_pool.h"

#include <atomic>

namespace vexa {

std::uint64_t StringPool::next_serial()
{
    // Shared by all pools and atomic, so pools made on different threads still get different
    // numbers; the first is 1.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

StringPool::StringPool() : serial_(next_serial()) {}

StringPool::StringPool(const StringPool &other)
    : strings_(other.strings_), lookup_(other.lookup_), lookup_complete_(other.lookup_complete_),
      serial_(next_serial())
{
}

StringPool::StringPool(StringPool &&other) noexcept
    : strings_(std::move(other.strings_)), lookup_(std::move(other.lookup_)),
      lookup_complete_(other.lookup_complete_), serial_(next_serial())
{
    // The source ends as a usable empty pool: an empty table covers an empty vector, hence
    // complete, and the new serial tells holders of old positions that those texts are gone.
    other.strings_.clear();
    other.lookup_.clear();
    other.lookup_complete_ = true;
    other.serial_ = next_serial();
}

StringPool &StringPool::operator=(const StringPool &other)
{
    if (this != &other) {
        strings_ = other.strings_;
        lookup_ = other.lookup_;
        lookup_complete_ = other.lookup_complete_;
        serial_ = next_serial();
    }
    return *this;
}

StringPool &StringPool::operator=(StringPool &&other) noexcept
{
    if (this != &other) {
        strings_ = std::move(other.strings_);
        lookup_ = std::move(other.lookup_);
        lookup_complete_ = other.lookup_complete_;
        other.strings_.clear();
        other.lookup_.clear();
        other.lookup_complete_ = true;
        other.serial_ = next_serial();
        serial_ = next_serial();
    }
    return *this;
}

StrRef StringPool::intern(const QString &text)
{
    if (!lookup_complete_) {
        lookup_.reserve(static_cast<qsizetype>(strings_.size()));
        for (StrRef i = 0; i < strings_.size(); ++i)
            lookup_.insert(strings_[i], i);
        lookup_complete_ = true;
    }
    const auto it = lookup_.constFind(text);
    if (it != lookup_.constEnd())
        return it.value();
    const StrRef ref = size();
    strings_.push_back(text);
    lookup_.insert(text, ref);
    return ref;
}

StrRef StringPool::append_unique(QString text)
{
    const StrRef ref = size();
    strings_.push_back(std::move(text));
    // The table would lack this text, so it is emptied. Alternating this with intern() rebuilds
    // the whole table each time.
    lookup_complete_ = false;
    lookup_.clear();
    return ref;
}

void StringPool::assign_unique(std::vector<QString> texts)
{
    strings_ = std::move(texts);
    lookup_.clear();
    lookup_complete_ = strings_.empty();
    serial_ = next_serial();
}

void StringPool::drop_lookup()
{
    lookup_.clear();
    lookup_.squeeze();
    lookup_complete_ = false;
}

void StringPool::reserve(std::size_t n)
{
    strings_.reserve(n);
}

} // namespace vexa
