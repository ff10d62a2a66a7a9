#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vexa {

// Many texts stored as one block: the UTF-8 bytes of every text, each ended
// by a zero byte, and the length of each text in UTF-16 units. Loading turns
// the block into texts with one decode and one allocation: every text views
// its stretch of a single shared buffer, which lives as long as any text
// (or any copy of one) does. A text that is changed gets its own copy, as
// any shared QString does.
class SharedTextBlock
{
public:
    // Writing: the texts in order.
    void append(const QString &text);
    const QByteArray &utf8() const { return utf8_; }
    const std::vector<std::uint32_t> &lengths() const { return lengths_; }
    std::uint64_t utf16_units() const { return units_; }

    // Reading: nullopt when the bytes do not decode to exactly the stated
    // lengths, each followed by its zero, as a damaged block would not.
    static std::optional<std::vector<QString>> texts(QByteArrayView utf8, const std::uint32_t *lengths,
                                                     std::size_t count);

private:
    QByteArray utf8_;
    std::vector<std::uint32_t> lengths_;
    std::uint64_t units_ = 0;
};

} // namespace vexa
