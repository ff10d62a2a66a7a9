/*
 * Sums a payload that arrives in pieces of any length, so that the result depends on the bytes
 * alone and not on where the pieces were cut. For the word sum, add() feeds whole 32-byte stripes
 * to the lanes and holds back the rest, and value() mixes lanes, length and held bytes without
 * changing them, so adding may go on afterwards.
 */
#include "data/payload_sum.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vexa {

namespace {

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ULL;

// Odd multipliers, an addition and a rotation: one-to-one in `word`.
std::uint64_t round(std::uint64_t lane, std::uint64_t word)
{
    return std::rotl(lane + word * prime2, 31) * prime1;
}

std::uint64_t word_at(const char *bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);  // little-endian hosts only, as the cache files
    return word;
}

} // namespace

PayloadSum::PayloadSum(Kind kind)
    : kind_(kind), lanes_{prime1 + prime2, prime2, 0, 0 - prime1}
{
}

void PayloadSum::stripe(const char *bytes)
{
    for (int lane = 0; lane < 4; ++lane)
        lanes_[lane] = round(lanes_[lane], word_at(bytes + 8 * lane));
}

void PayloadSum::add(const char *bytes, qsizetype n)
{
    if (n <= 0)
        return;
    if (kind_ == Kind::crc32) {
        crc_ = static_cast<std::uint32_t>(crc32_z(crc_, reinterpret_cast<const Bytef *>(bytes), static_cast<z_size_t>(n)));
        return;
    }
    total_ += static_cast<std::uint64_t>(n);
    // The held bytes come first, or the lanes would take the words in another order. Adding 20
    // bytes and then 30: 12 of the 30 complete the stripe, and the last 18 are held for the next
    // call.
    if (carried_ > 0) {
        const qsizetype take = std::min<qsizetype>(n, 32 - carried_);
        std::memcpy(carry_ + carried_, bytes, static_cast<std::size_t>(take));
        carried_ += static_cast<int>(take);
        bytes += take;
        n -= take;
        if (carried_ < 32)
            return;
        stripe(carry_);
        carried_ = 0;
    }
    for (; n >= 32; bytes += 32, n -= 32)
        stripe(bytes);
    std::memcpy(carry_, bytes, static_cast<std::size_t>(n));
    carried_ = static_cast<int>(n);
}

std::uint64_t PayloadSum::value() const
{
    if (kind_ == Kind::crc32)
        return crc_;
    std::uint64_t sum = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12)
                        + std::rotl(lanes_[3], 18);
    sum += total_;
    int at = 0;
    // With 29 bytes held, three whole words go in here and the last five bytes singly below.
    for (; at + 8 <= carried_; at += 8)
        sum = std::rotl(sum ^ round(0, word_at(carry_ + at)), 27) * prime1 + prime4;
    for (; at < carried_; ++at)
        sum = std::rotl(sum ^ (static_cast<unsigned char>(carry_[at]) * prime3), 11) * prime1;
    sum ^= sum >> 33;
    sum *= prime2;
    sum ^= sum >> 29;
    sum *= prime3;
    sum ^= sum >> 32;
    return sum;
}

} // namespace vexa
