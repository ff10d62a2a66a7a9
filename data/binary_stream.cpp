#include "data/binary_stream.h"

#include <QStringDecoder>

#include <algorithm>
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
    // A text is given back exactly as it was written: fromUtf8 would drop a
    // leading byte-order mark, and an id that begins with one (two DAT
    // files joined together) would come back as another id.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString s = decoder(QByteArrayView(p_, n));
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
// The last byte of a magic names the check of its framing: 1 a CRC-32,
// from 2 on the word sum.
PayloadSum::Kind sum_kind(const char magic[8])
{
    return magic[7] == '\x01' ? PayloadSum::Kind::crc32 : PayloadSum::Kind::words;
}
std::uint64_t sum_of(PayloadSum::Kind kind, const QByteArray &payload)
{
    PayloadSum sum(kind);
    sum.add(payload.constData(), payload.size());
    return sum.value();
}
qsizetype header_size(PayloadSum::Kind kind)
{
    return 8 + 4 + 8 + PayloadSum::stored_size(kind);
}
std::uint64_t stored_sum(ByteReader &r, PayloadSum::Kind kind)
{
    return kind == PayloadSum::Kind::crc32 ? r.u32() : r.u64();
}
constexpr qsizetype largest_header = 8 + 4 + 8 + 8;
} // namespace

qsizetype cache_header_size(const char magic[8])
{
    return header_size(sum_kind(magic));
}

QByteArray frame_cache(const char magic[8], std::uint32_t version, const QByteArray &payload)
{
    const PayloadSum::Kind kind = sum_kind(magic);
    ByteWriter w;
    w.raw(QByteArray(magic, 8));
    w.u32(version);
    w.u64(static_cast<std::uint64_t>(payload.size()));
    const std::uint64_t sum = sum_of(kind, payload);
    if (kind == PayloadSum::Kind::crc32)
        w.u32(static_cast<std::uint32_t>(sum));
    else
        w.u64(sum);
    w.bytes().reserve(header_size(kind) + payload.size());
    w.raw(payload);
    return w.bytes();
}

bool unframe_cache(const QByteArray &file, const char magic[8], std::uint32_t version, QByteArray &payload)
{
    const PayloadSum::Kind kind = sum_kind(magic);
    const qsizetype head = header_size(kind);
    if (file.size() < head || std::memcmp(file.constData(), magic, 8) != 0)
        return false;
    ByteReader r(file.constData() + 8, head - 8);
    const std::uint32_t file_version = r.u32();
    const std::uint64_t length = r.u64();
    const std::uint64_t sum = stored_sum(r, kind);
    if (file_version != version || length != static_cast<std::uint64_t>(file.size() - head))
        return false;
    payload = QByteArray::fromRawData(file.constData() + head, file.size() - head);
    return sum_of(kind, payload) == sum;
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

CacheBlockReader::CacheBlockReader(const QString &path, const char magic[8], std::uint32_t version)
    : file_(path), sum_(sum_kind(magic))
{
    const qsizetype head_size = header_size(sum_kind(magic));
    char head[largest_header];
    if (!file_.open(QIODevice::ReadOnly) || file_.read(head, head_size) != head_size
        || std::memcmp(head, magic, 8) != 0)
        return;
    ByteReader r(head + 8, head_size - 8);
    const std::uint32_t file_version = r.u32();
    const std::uint64_t length = r.u64();
    expected_sum_ = stored_sum(r, sum_kind(magic));
    if (file_version != version || length != static_cast<std::uint64_t>(file_.size() - head_size))
        return;
    left_ = static_cast<qint64>(length);
    ok_ = true;
}

CacheBlockReader::~CacheBlockReader()
{
    // The sum may still be reading the mapped block.
    settle_sum();
    release_block();
}

void CacheBlockReader::settle_sum()
{
    if (pending_sum_.valid())
        sum_ = pending_sum_.get();
}

bool CacheBlockReader::read_exactly(char *into, qint64 n)
{
    if (!ok_ || n > left_ || file_.read(into, n) != n) {
        ok_ = false;
        return false;
    }
    take(into, n);
    return true;
}

void CacheBlockReader::take(const char *bytes, qint64 n)
{
    left_ -= n;
    settle_sum();
    constexpr qint64 worth_a_thread = 1 << 20;
    if (n < worth_a_thread) {
        sum_.add(bytes, n);
    } else {
        try {
            pending_sum_ = std::async(std::launch::async, [sum = sum_, bytes, n]() mutable {
                sum.add(bytes, n);
                return sum;
            });
        } catch (const std::system_error &) {
            sum_.add(bytes, n);  // no thread to be had: sum it here
        }
    }
}

void CacheBlockReader::release_block()
{
    if (mapped_) {
        file_.unmap(mapped_);
        mapped_ = nullptr;
    }
    buffer_ = QByteArray();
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
        release_block();
        // Mapped rather than copied: the bytes are read where the system
        // keeps the file, without a second copy to allocate and fill. The
        // caches are replaced whole (a new file renamed over the old one),
        // never rewritten in place, so the mapped bytes stay as they are. A
        // file that cannot be mapped is read into a buffer.
        const qint64 at = file_.pos();
        if (length > 0 && left_ >= length)
            mapped_ = file_.map(at, length);
        if (mapped_ && file_.seek(at + length)) {
            const char *bytes = reinterpret_cast<const char *>(mapped_);
            take(bytes, length);
            return QByteArrayView(bytes, length);
        }
        release_block();
        if (!file_.seek(at)) {
            ok_ = false;
            return {};
        }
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
        ok_ = left_ == 0 && sum_.value() == expected_sum_;
        release_block();
        file_.close();
    } else {
        ok_ = at_ == payload_.size();
    }
    return ok_;
}

} // namespace vexa
