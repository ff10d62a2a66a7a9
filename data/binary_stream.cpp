#include "data/binary_stream.h"

#include <zlib.h>

#include <cstring>

namespace vexa {

void ByteWriter::u32(std::uint32_t v)
{
    char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out_.append(b, 4);
}

void ByteWriter::u64(std::uint64_t v)
{
    u32(static_cast<std::uint32_t>(v));
    u32(static_cast<std::uint32_t>(v >> 32));
}

void ByteWriter::text(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    u32(static_cast<std::uint32_t>(utf8.size()));
    out_.append(utf8);
}

bool ByteReader::need(qsizetype n)
{
    if (!ok_ || end_ - p_ < n) {
        fail();
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8()
{
    if (!need(1))
        return 0;
    return static_cast<std::uint8_t>(*p_++);
}

std::uint64_t ByteReader::u64()
{
    const std::uint64_t lo = u32();
    const std::uint64_t hi = u32();
    return lo | (hi << 32);
}

QString ByteReader::text()
{
    const std::uint32_t n = u32();
    if (!need(n))
        return {};
    QString s = QString::fromUtf8(p_, n);
    p_ += n;
    return s;
}

std::uint32_t ByteReader::count(std::uint32_t min_item_bytes)
{
    const std::uint32_t n = u32();
    if (ok_ && min_item_bytes > 0 && static_cast<std::uint64_t>(n) * min_item_bytes > static_cast<std::uint64_t>(end_ - p_)) {
        fail();
        return 0;
    }
    return ok_ ? n : 0;
}

namespace {
std::uint32_t crc_of(const QByteArray &payload)
{
    return static_cast<std::uint32_t>(
        crc32_z(0L, reinterpret_cast<const Bytef *>(payload.constData()), static_cast<z_size_t>(payload.size())));
}
constexpr qsizetype header_size = 8 + 4 + 8 + 4;
} // namespace

QByteArray frame_cache(const char magic[8], std::uint32_t version, const QByteArray &payload)
{
    ByteWriter w;
    w.raw(QByteArray(magic, 8));
    w.u32(version);
    w.u64(static_cast<std::uint64_t>(payload.size()));
    w.u32(crc_of(payload));
    w.bytes().reserve(header_size + payload.size());
    w.raw(payload);
    return w.bytes();
}

bool unframe_cache(const QByteArray &file, const char magic[8], std::uint32_t version, QByteArray &payload)
{
    if (file.size() < header_size || std::memcmp(file.constData(), magic, 8) != 0)
        return false;
    ByteReader r(file.constData() + 8, header_size - 8);
    const std::uint32_t file_version = r.u32();
    const std::uint64_t length = r.u64();
    const std::uint32_t crc = r.u32();
    if (file_version != version || length != static_cast<std::uint64_t>(file.size() - header_size))
        return false;
    payload = QByteArray::fromRawData(file.constData() + header_size, file.size() - header_size);
    return crc_of(payload) == crc;
}

} // namespace vexa
