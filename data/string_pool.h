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
    StrRef intern(const QString &text);
    // Appends without looking for an equal text; for loading a pool whose
    // texts are known to be distinct.
    StrRef append_unique(QString text);

    const QString &at(StrRef ref) const { return strings_[ref]; }
    StrRef size() const { return static_cast<StrRef>(strings_.size()); }
    const std::vector<QString> &strings() const { return strings_; }

    // The look-up table is only needed while texts are added; it is rebuilt
    // on the next intern() after being dropped.
    void drop_lookup();
    void reserve(std::size_t n);

private:
    std::vector<QString> strings_;
    QHash<QString, StrRef> lookup_;
    bool lookup_complete_ = true;
};

} // namespace vexa
