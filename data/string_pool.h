#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace vexa {

using StrRef = std::uint32_t;

// Holds each distinct text once. Rows refer to texts by position, and every
// QString handed out shares the pool's character data, so the tens of
// thousands of repeated years, makers and source files cost one copy each.
class StringPool
{
public:
    StringPool();
    // A copy or a moved-into pool is another pool: it gets its own serial.
    StringPool(const StringPool &other);
    StringPool(StringPool &&other) noexcept;
    StringPool &operator=(const StringPool &other);
    StringPool &operator=(StringPool &&other) noexcept;
    ~StringPool() = default;

    StrRef intern(const QString &text);
    // Appends without looking for an equal text; for loading a pool whose
    // texts are known to be distinct.
    StrRef append_unique(QString text);
    // Replaces every text at once with `texts`, known to be distinct.
    void assign_unique(std::vector<QString> texts);

    const QString &at(StrRef ref) const { return strings_[ref]; }
    StrRef size() const { return static_cast<StrRef>(strings_.size()); }
    const std::vector<QString> &strings() const { return strings_; }

    // The look-up table is only needed while texts are added; it is rebuilt
    // on the next intern() after being dropped.
    void drop_lookup();
    void reserve(std::size_t n);

    // Tells pools apart even where one was freed and another made at the
    // same address: every pool object and every assignment gets a new
    // number. Together with size() it says whether texts kept by reference
    // (ranks, for instance) still belong to this pool.
    std::uint64_t serial() const { return serial_; }

private:
    static std::uint64_t next_serial();

    std::vector<QString> strings_;
    QHash<QString, StrRef> lookup_;
    bool lookup_complete_ = true;
    std::uint64_t serial_;
};

} // namespace vexa
