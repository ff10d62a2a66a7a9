#pragma once

#include "data/payload_sum.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>
#include <future>

namespace vexa {

// Little-endian writer for the private cache files.
class ByteWriter
{
public:
    void u8(std::uint8_t v) { out_.append(static_cast<char>(v)); }
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void text(const QString &s);   // u32 byte length + UTF-8
    void raw(const QByteArray &b) { out_.append(b); }
    void raw(const char *data, qsizetype n) { out_.append(data, n); }
    QByteArray &bytes() { return out_; }

private:
    QByteArray out_;
};

// Bounds-checked reader: after the first short or bad read every further
// read returns zero values and ok() is false, so callers check once.
class ByteReader
{
public:
    ByteReader(const char *data, qsizetype size) : p_(data), end_(data + size) {}
    explicit ByteReader(QByteArrayView bytes) : ByteReader(bytes.data(), bytes.size()) {}

    std::uint8_t u8();
    std::uint32_t u32()
    {
        if (!ok_ || end_ - p_ < 4) {
            fail();
            return 0;
        }
        std::uint32_t v;
        std::memcpy(&v, p_, 4);  // the cache files are little-endian, as is every supported host
        p_ += 4;
        return v;
    }
    std::uint64_t u64();
    QString text();
    // The next `n` bytes in place, for copying out whole; null when short.
    const char *raw(qsizetype n);
    // A count of items that each take at least `min_item_bytes`; fails
    // rather than letting a damaged count allocate gigabytes.
    std::uint32_t count(std::uint32_t min_item_bytes);

    bool ok() const { return ok_; }
    bool at_end() const { return p_ == end_; }
    qsizetype left() const { return end_ - p_; }
    void fail() { ok_ = false; p_ = end_; }

private:
    bool need(qsizetype n);
    const char *p_;
    const char *end_;
    bool ok_ = true;
};

// Framing shared by the cache files: magic, format version, payload length
// and a check sum of the payload. The last byte of the magic names the sum:
// 1 a CRC-32 in four bytes, 2 the word sum in eight (see PayloadSum). Damage
// of any kind reads as "no cache".
QByteArray frame_cache(const char magic[8], std::uint32_t version, const QByteArray &payload);
// The size of the frame's header before the payload, for that magic.
qsizetype cache_header_size(const char magic[8]);
bool unframe_cache(const QByteArray &file, const char magic[8], std::uint32_t version, QByteArray &payload);

// A payload made of blocks, each a u32 byte length and that many bytes.
void append_block(QByteArray &payload, const QByteArray &block);

// Reads the blocks of a framed cache one at a time, from a file or from
// bytes in memory. From a file only one block is held (mapped) at a time and the
// check sum is summed on the way, so finish() is what says that everything
// read was sound; until then a block may be damage and is read with the
// bounds-checked reader only.
class CacheBlockReader
{
public:
    ~CacheBlockReader();
    CacheBlockReader(const CacheBlockReader &) = delete;
    CacheBlockReader &operator=(const CacheBlockReader &) = delete;

    // Bytes in memory: the frame and the check sum are checked first.
    CacheBlockReader(const QByteArray &file, const char magic[8], std::uint32_t version);
    // A file: the magic, the version and the length are checked first.
    CacheBlockReader(const QString &path, const char magic[8], std::uint32_t version);

    bool ok() const { return ok_; }
    // The next block, valid until the next call; empty and !ok() when the
    // bytes run out or do not fit.
    QByteArrayView next();
    // True when every byte was read in whole blocks and the check sum matches.
    bool finish();

private:
    bool read_exactly(char *into, qint64 n);
    // Counts `n` bytes of the file as read and sums them.
    void take(const char *bytes, qint64 n);
    // Unmaps or frees the block handed out last.
    void release_block();
    // The sum of a large block runs on a second thread while the block is
    // decoded; this waits for it.
    void settle_sum();

    bool ok_ = false;
    // In memory.
    QByteArray payload_;
    qsizetype at_ = 0;
    // From a file.
    QFile file_;
    qint64 left_ = 0;
    PayloadSum sum_{PayloadSum::Kind::crc32};
    std::uint64_t expected_sum_ = 0;
    QByteArray buffer_;
    uchar *mapped_ = nullptr;
    // Declared after the block it reads, so it is waited for first.
    std::future<PayloadSum> pending_sum_;
};

} // namespace vexa

static_assert(std::endian::native == std::endian::little, "the cache readers assume a little-endian host");
