#pragma once

#include <QtGlobal>

#include <cstdint>

namespace vexa {

// The check sum of a cache file's payload, summed in pieces as the file is
// read. Two kinds: a CRC-32 (zlib's), and a word sum that reads eight bytes
// at a time in four independent lanes, several times faster than the CRC on
// the megabytes of a data cache. Each step of the word sum is one-to-one in
// the word it takes, so damage within one eight-byte word (a flipped byte,
// say) always changes the sum.
class PayloadSum
{
public:
    enum class Kind { crc32, words };

    explicit PayloadSum(Kind kind);

    void add(const char *bytes, qsizetype n);
    // The sum of everything added so far (32 bits for the CRC).
    std::uint64_t value() const;
    // Bytes the sum takes in a file's header.
    static qsizetype stored_size(Kind kind) { return kind == Kind::crc32 ? 4 : 8; }

private:
    void stripe(const char *bytes);

    Kind kind_;
    std::uint32_t crc_ = 0;
    std::uint64_t lanes_[4];
    std::uint64_t total_ = 0;
    // The start of a 32-byte stripe that has not come in whole yet.
    char carry_[32] = {};
    int carried_ = 0;
};

} // namespace vexa
