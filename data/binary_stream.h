#pragma once

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>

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
    // A count of items that each take at least `min_item_bytes`; fails
    // rather than letting a damaged count allocate gigabytes.
    std::uint32_t count(std::uint32_t min_item_bytes);

    bool ok() const { return ok_; }
    bool at_end() const { return p_ == end_; }
    void fail() { ok_ = false; p_ = end_; }

private:
    bool need(qsizetype n);
    const char *p_;
    const char *end_;
    bool ok_ = true;
};

// Framing shared by the cache files: magic, format version, payload length
// and a CRC-32 of the payload. Damage of any kind reads as "no cache".
QByteArray frame_cache(const char magic[8], std::uint32_t version, const QByteArray &payload);
bool unframe_cache(const QByteArray &file, const char magic[8], std::uint32_t version, QByteArray &payload);

} // namespace vexa

static_assert(std::endian::native == std::endian::little, "the cache readers assume a little-endian host");
