#include "data/binary_stream.h"

#include <zlib.h>

#include <cstring>
#include <system_error>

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

const char *ByteReader::raw(qsizetype n)
{
    if (n < 0 || !need(n))
        return nullptr;
    const char *at = p_;
    p_ += n;
    return at;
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
std::uint32_t crc_add(std::uint32_t crc, const char *bytes, qsizetype n)
{
    return static_cast<std::uint32_t>(
        crc32_z(crc, reinterpret_cast<const Bytef *>(bytes), static_cast<z_size_t>(n)));
}
std::uint32_t crc_of(const QByteArray &payload)
{
    return crc_add(0, payload.constData(), payload.size());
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

void append_block(QByteArray &payload, const QByteArray &block)
{
    ByteWriter length;
    length.u32(static_cast<std::uint32_t>(block.size()));
    payload.append(length.bytes());
    payload.append(block);
}

CacheBlockReader::CacheBlockReader(const QByteArray &file, const char magic[8], std::uint32_t version)
{
    ok_ = unframe_cache(file, magic, version, payload_);
}

CacheBlockReader::CacheBlockReader(const QString &path, const char magic[8], std::uint32_t version) : file_(path)
{
    char head[header_size];
    if (!file_.open(QIODevice::ReadOnly) || file_.read(head, header_size) != header_size
        || std::memcmp(head, magic, 8) != 0)
        return;
    ByteReader r(head + 8, header_size - 8);
    const std::uint32_t file_version = r.u32();
    const std::uint64_t length = r.u64();
    expected_crc_ = r.u32();
    if (file_version != version || length != static_cast<std::uint64_t>(file_.size() - header_size))
        return;
    left_ = static_cast<qint64>(length);
    ok_ = true;
}

CacheBlockReader::~CacheBlockReader()
{
    settle_sum();
}

void CacheBlockReader::settle_sum()
{
    if (pending_crc_.valid())
        crc_ = pending_crc_.get();
}

bool CacheBlockReader::read_exactly(char *into, qint64 n)
{
    if (!ok_ || n > left_ || file_.read(into, n) != n) {
        ok_ = false;
        return false;
    }
    left_ -= n;
    settle_sum();
    constexpr qint64 worth_a_thread = 1 << 20;
    if (n < worth_a_thread) {
        crc_ = crc_add(crc_, into, n);
    } else {
        const std::uint32_t before = crc_;
        try {
            pending_crc_ = std::async(std::launch::async, [before, into, n] { return crc_add(before, into, n); });
        } catch (const std::system_error &) {
            crc_ = crc_add(before, into, n);  // no thread to be had: sum it here
        }
    }
    return true;
}

QByteArrayView CacheBlockReader::next()
{
    if (!ok_)
        return {};
    if (file_.isOpen()) {
        char length_bytes[4];
        if (!read_exactly(length_bytes, 4))
            return {};
        const std::uint32_t length = ByteReader(length_bytes, 4).u32();
        if (length > left_) {
            ok_ = false;
            return {};
        }
        // The block before is done with: its memory goes back first, once
        // its sum is taken.
        settle_sum();
        buffer_ = QByteArray();
        buffer_.resize(length);
        if (!read_exactly(buffer_.data(), length))
            return {};
        return QByteArrayView(buffer_);
    }
    ByteReader r(payload_.constData() + at_, payload_.size() - at_);
    const std::uint32_t length = r.u32();
    if (!r.ok() || length > payload_.size() - at_ - 4) {
        ok_ = false;
        return {};
    }
    const QByteArrayView block(payload_.constData() + at_ + 4, length);
    at_ += 4 + length;
    return block;
}

bool CacheBlockReader::finish()
{
    if (!ok_)
        return false;
    if (file_.isOpen()) {
        settle_sum();
        ok_ = left_ == 0 && crc_ == expected_crc_;
        buffer_ = QByteArray();
        file_.close();
    } else {
        ok_ = at_ == payload_.size();
    }
    return ok_;
}

} // namespace vexa
