/*
 * Builds zero-filled contents that meet a chosen size and CRC-32, as a byte array, a file or a ZIP
 * member. All three routes end in forged_tail, which gets the CRC of the zeros by arithmetic from
 * crc_of_zeros and asks one shared TailSolver for the last four bytes. Contents under four bytes
 * have no room for a tail and go through the search in forged_bytes instead. FixtureZip collects
 * members already in their stored form, and bytes() lays the headers and the directory around them
 * without changing them.
 */
#include "bench/rom_fixtures.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace vexa::bench {

namespace {

std::uint32_t crc_of(const char *data, std::size_t n)
{
    return static_cast<std::uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data), n));
}

// The CRC-32 of `n` zero bytes, from those of 1, 2, 4, ... zeros: no zero
// is ever summed.
std::uint32_t crc_of_zeros(std::uint64_t n)
{
    // Entry k is the CRC of 2^k zero bytes, made by joining entry k-1 to itself. The table is
    // built once, on the first call.
    static const std::array<std::uint32_t, 64> powers = [] {
        std::array<std::uint32_t, 64> out{};
        const char zero = 0;
        out[0] = crc_of(&zero, 1);
        for (std::size_t k = 1; k < out.size(); ++k)
            out[k] = static_cast<std::uint32_t>(
                crc32_combine64(out[k - 1], out[k - 1], static_cast<z_off64_t>(std::uint64_t(1) << (k - 1))));
        return out;
    }();
    // Joins the runs named by the set bits of n. For n = 5 that is one zero (bit 0), then four
    // more (bit 2). An n of 0 leaves 0, the CRC of empty input. Bit 63 is left out because its run
    // length would not fit the signed z_off64_t.
    std::uint32_t crc = 0;
    for (std::size_t k = 0; k < 63; ++k)
        if (n >> k & 1)
            crc = static_cast<std::uint32_t>(crc32_combine64(crc, powers[k], static_cast<z_off64_t>(std::uint64_t(1) << k)));
    return crc;
}

// The last four bytes' share of a CRC-32 depends on them alone, not on what
// comes before: crc(data + x) = crc(data + 0000) ^ crc(x) ^ crc(0000). So
// one inverse of that linear map serves every file.
class TailSolver
{
public:
    TailSolver()
    {
        const char zero[4] = {};
        const std::uint32_t base = crc_of(zero, 4);
        // Gaussian elimination on the 32 columns, keeping which bits of x
        // make each row.
        std::array<std::pair<std::uint32_t, std::uint32_t>, 32> rows{};
        std::array<bool, 32> used{};
        for (int bit = 0; bit < 32; ++bit) {
            std::uint32_t x = 1u << bit;
            char bytes[4];
            std::memcpy(bytes, &x, 4);
            // XOR with the CRC of four zero bytes removes the constant part of the CRC, so that
            // value is a linear function of x. Each step below changes value and x together, which
            // keeps value the image of x.
            std::uint32_t value = crc_of(bytes, 4) ^ base;
            for (int b = 31; b >= 0; --b) {
                if (!(value >> b & 1))
                    continue;
                if (used[b]) {
                    value ^= rows[b].first;
                    x ^= rows[b].second;
                } else {
                    // The bits above b are already cleared here, so b is the highest set bit of
                    // this row. tail() depends on that. The break keeps each input column in one
                    // row only.
                    rows[b] = {value, x};
                    used[b] = true;
                    break;
                }
            }
        }
        rows_ = rows;
    }

    // The four bytes that turn a CRC-32 of `with_zero_tail` into `wanted`.
    void tail(std::uint32_t with_zero_tail, std::uint32_t wanted, char out[4]) const
    {
        // The difference the tail must make. Going from bit 31 down, each row clears its own top
        // bit and touches only lower ones, so value ends at 0 and x holds the inputs that produce
        // the difference. The copy to out uses the same byte order as the constructor, so both
        // agree on any machine.
        std::uint32_t value = with_zero_tail ^ wanted;
        std::uint32_t x = 0;
        for (int b = 31; b >= 0; --b) {
            if (value >> b & 1) {
                value ^= rows_[b].first;
                x ^= rows_[b].second;
            }
        }
        std::memcpy(out, &x, 4);
    }

private:
    std::array<std::pair<std::uint32_t, std::uint32_t>, 32> rows_{};
};

const TailSolver &solver()
{
    static const TailSolver instance;
    return instance;
}

// The four bytes that end `zeros` zero bytes with a CRC-32 of `crc`.
void forged_tail(std::uint64_t zeros, std::uint32_t crc, char out[4])
{
    // The solver expects the CRC of the whole content with its tail still zero, hence the four
    // added to the count.
    solver().tail(crc_of_zeros(zeros + 4), crc, out);
}

constexpr std::uint64_t zero_chunk = 1 << 20;

// Raw deflate of one megabyte of zeros, ended by a full flush: a piece
// that depends on nothing before it and can be repeated.
const QByteArray &deflated_zero_chunk()
{
    // The negative window size selects raw deflate, without the zlib header that a ZIP member must
    // not have. The full flush ends on a byte boundary, forgets earlier data and sets no
    // final-block mark, so copies can be joined end to end. The output has 64 bytes to spare
    // beyond the bound, as the flush adds a marker.
    static const QByteArray chunk = [] {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        QByteArray in(static_cast<qsizetype>(zero_chunk), '\0');
        QByteArray out(static_cast<qsizetype>(deflateBound(&z, zero_chunk) + 64), '\0');
        z.next_in = reinterpret_cast<Bytef *>(in.data());
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FULL_FLUSH);
        out.resize(static_cast<qsizetype>(z.total_out));
        deflateEnd(&z);
        return out;
    }();
    return chunk;
}

// Raw deflate of the last piece of a member. Z_FINISH marks the final block, so this must follow
// all the repeated chunks. The input is at most zero_chunk + 3 bytes long here, well within zlib's
// 32-bit counters.
QByteArray deflate_final(const QByteArray &in)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(in.size())) + 64), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// ZIP numbers are little-endian. The wider writers below send their low half first through this
// one, whatever the byte order of the machine.
void put16(QByteArray &out, std::uint32_t v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8 & 0xff));
}

void put32(QByteArray &out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void put64(QByteArray &out, std::uint64_t v)
{
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

} // namespace

QByteArray forged_bytes(std::uint64_t size, std::uint32_t crc)
{
    QByteArray out(static_cast<qsizetype>(size), '\0');
    if (size >= 4) {
        forged_tail(size - 4, crc, out.data() + size - 4);
        return out;
    }
    // Too short for a chosen tail: every content of that length is tried.
    const std::uint64_t count = std::uint64_t(1) << (8 * size);
    // One to three bytes mean at most 256, 65,536 or 16,777,216 tries. A size of 0 gives one try,
    // on empty content.
    for (std::uint64_t v = 0; v < count; ++v) {
        std::memcpy(out.data(), &v, static_cast<std::size_t>(size));
        if (crc_of(out.constData(), static_cast<std::size_t>(size)) == crc)
            break;
    }
    return out;
}

bool write_forged_file(const QString &path, std::uint64_t size, std::uint32_t crc)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // This return also keeps size - 4 below from wrapping around.
    if (size < 4)
        return file.write(forged_bytes(size, crc)) == static_cast<qint64>(size);
    const QByteArray zeros(static_cast<qsizetype>(std::min<std::uint64_t>(zero_chunk, size)), '\0');
    // One buffer of zeros is written again and again. A size of 2,500,000 takes two writes of
    // 1,048,576 and one of 402,844, then the tail; a size of 4 skips the loop. A failed write
    // returns false and leaves the partial file in place.
    for (std::uint64_t left = size - 4; left > 0;) {
        const qint64 n = static_cast<qint64>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(zeros.size())));
        if (file.write(zeros.constData(), n) != n)
            return false;
        left -= static_cast<std::uint64_t>(n);
    }
    char tail[4];
    forged_tail(size - 4, crc, tail);
    return file.write(tail, 4) == 4;
}

void FixtureZip::add(const QByteArray &name, const QByteArray &data)
{
    members_.push_back({name, data, static_cast<std::uint64_t>(data.size()), crc_of(data.constData(), static_cast<std::size_t>(data.size())), false});
}

// The size and CRC go into the member as given, without summing the content; the forged tail is
// what makes them true. For a size of 3,000,000 there are two repeated chunks and a last piece of
// 902,848 bytes.
void FixtureZip::add_forged(const QByteArray &name, std::uint64_t size, std::uint32_t crc)
{
    if (size < 4) {
        add(name, forged_bytes(size, crc));
        return;
    }
    Member m{name, {}, size, crc, true};
    const std::uint64_t zeros = size - 4;
    const QByteArray &chunk = deflated_zero_chunk();
    for (std::uint64_t i = 0; i < zeros / zero_chunk; ++i)
        m.data.append(chunk);
    // The last piece has at least the four tail bytes, even when the zeros fill whole chunks, so
    // the deflate stream is always closed.
    QByteArray last(static_cast<qsizetype>(zeros % zero_chunk + 4), '\0');
    forged_tail(zeros, crc, last.data() + last.size() - 4);
    m.data.append(deflate_final(last));
    members_.push_back(std::move(m));
}

// The trailing slash is what marks a folder in a ZIP. Size and CRC are 0, as for empty content.
void FixtureZip::add_folder(const QByteArray &name)
{
    members_.push_back({name.endsWith('/') ? name : name + '/', {}, 0, 0, false});
}

// Writes each local header and its data while collecting the central directory, which has to
// follow all members. The caller chooses zip64; it is not derived from the sizes or the member
// count.
QByteArray FixtureZip::bytes(bool zip64) const
{
    QByteArray out;
    QByteArray directory;
    for (const Member &m : members_) {
        const std::uint64_t offset = static_cast<std::uint64_t>(out.size());
        const std::uint64_t stored = static_cast<std::uint64_t>(m.data.size());
        QByteArray extra;
        // The block holds three 8-byte values, hence 24. The full size comes before the stored
        // size here, the reverse of the header fields below.
        if (zip64) {
            put16(extra, 0x0001);
            put16(extra, 24);
            put64(extra, m.size);
            put64(extra, stored);
            put64(extra, offset);
        }
        // Local and central headers share most of their fields in the same order, so one writer
        // serves both. offset is taken before the local header is appended, so the directory
        // points at that header and not at the data.
        const auto header = [&](QByteArray &to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(to, zip64 ? 45 : 20);
            put16(to, zip64 ? 45 : 20);
            put16(to, 0);
            put16(to, m.deflated ? 8 : 0);
            put16(to, 0);        // time
            put16(to, 0x21);     // date: 1980-01-01
            put32(to, m.crc);
            // All ones sends the reader to the ZIP64 block for the real value.
            put32(to, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(stored));
            put32(to, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(m.size));
            put16(to, static_cast<std::uint32_t>(m.name.size()));
            put16(to, static_cast<std::uint32_t>(extra.size()));
            if (central) {
                put16(to, 0);  // comment
                put16(to, 0);  // disk
                put16(to, 0);  // internal attributes
                put32(to, 0);  // external attributes
                put32(to, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(offset));
            }
            to.append(m.name);
            to.append(extra);
        };
        header(out, false);
        out.append(m.data);
        header(directory, true);
    }
    const std::uint64_t directory_offset = static_cast<std::uint64_t>(out.size());
    out.append(directory);
    if (zip64) {
        const std::uint64_t end64_offset = static_cast<std::uint64_t>(out.size());
        put32(out, 0x06064b50);
        // Counts the bytes of this record after the length field: 2 + 2 + 4 + 4 and four values of
        // 8 make 44. The locator that follows gives the record's offset, so a reader can find it
        // from the end of the file.
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, members_.size());
        put64(out, members_.size());
        put64(out, static_cast<std::uint64_t>(directory.size()));
        put64(out, directory_offset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, end64_offset);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, zip64 ? 0xffff : static_cast<std::uint32_t>(members_.size()));
    put16(out, zip64 ? 0xffff : static_cast<std::uint32_t>(members_.size()));
    put32(out, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(directory.size()));
    put32(out, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(directory_offset));
    put16(out, 0);
    return out;
}

// The whole archive is built in memory before the file is opened. A failed open ends the test
// before any write.
bool FixtureZip::write(const QString &path, bool zip64) const
{
    QFile file(path);
    const QByteArray all = bytes(zip64);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(all) == all.size();
}

} // namespace vexa::bench
