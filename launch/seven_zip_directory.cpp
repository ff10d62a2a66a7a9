#include "launch/seven_zip_directory.h"

#include "core/translation_ui.h"

#include <QFile>

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace vexa {

namespace {

using Problem = SevenZipDirectory::Problem;

// The layout below follows 7-Zip's own description of its format
// (7zFormat.txt): a 32-byte signature header that points at the "next
// header" at the end of the file, which is either the header itself or the
// description of one packed stream that decodes to it.
constexpr std::array<uchar, 6> signature{'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
constexpr quint64 signature_header_size = 32;

// Far above the header of any ROM archive (100,000 members with long names
// take under 10 MB), far below what a damaged size field could ask for.
constexpr quint64 max_header_bytes = quint64(32) << 20;
// Members, blocks, packed streams: a ROM archive has hundreds or a few
// thousand. The cap keeps the tables of a header that claims millions to
// tens of megabytes.
constexpr quint64 max_members = quint64(1) << 20;
// The 7z tools chain a handful of coders per folder; a count past these is
// damage, and keeps every per-folder table small.
constexpr quint64 max_coders = 32;
constexpr quint64 max_folder_streams = 64;

enum Nid : quint8 {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnPackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCRC = 0x0A,
    kFolder = 0x0B,
    kCodersUnPackSize = 0x0C,
    kNumUnPackStream = 0x0D,
    kEmptyStream = 0x0E,
    kEmptyFile = 0x0F,
    kAnti = 0x10,
    kName = 0x11,
    kEncodedHeader = 0x17,
};

quint32 little_endian_32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint64 little_endian_64(const uchar *p)
{
    return quint64(little_endian_32(p)) | quint64(little_endian_32(p + 4)) << 32;
}

quint32 crc_of(const uchar *data, quint64 size)
{
    // zlib's crc32 takes at most 4 GiB a call; headers are far smaller.
    return quint32(crc32(0L, data, uInt(size)));
}

// Reads the header's fields in order. Every read checks what is left, so
// a field that runs past its block fails instead of reading outside it.
class Cursor
{
public:
    Cursor() = default;
    Cursor(const uchar *data, std::size_t size) : p_(data), end_(data + size) {}

    quint64 left() const { return quint64(end_ - p_); }
    const uchar *here() const { return p_; }

    bool byte(quint8 &value)
    {
        if (p_ == end_)
            return false;
        value = *p_++;
        return true;
    }

    // 7z's variable-length number: the leading one bits of the first byte
    // count the bytes that follow, little-endian; the first byte's
    // remaining bits are the value's highest ones.
    bool number(quint64 &value)
    {
        quint8 first = 0;
        if (!byte(first))
            return false;
        value = 0;
        quint8 mask = 0x80;
        for (int i = 0; i < 8; ++i) {
            if ((first & mask) == 0) {
                value |= quint64(first & (mask - 1)) << (8 * i);
                return true;
            }
            quint8 next = 0;
            if (!byte(next))
                return false;
            value |= quint64(next) << (8 * i);
            mask >>= 1;
        }
        return true;
    }

    bool uint32(quint32 &value)
    {
        if (left() < 4)
            return false;
        value = little_endian_32(p_);
        p_ += 4;
        return true;
    }

    // Splits off the next `size` bytes as a cursor of their own.
    bool take(quint64 size, Cursor &part)
    {
        if (size > left())
            return false;
        part = Cursor(p_, std::size_t(size));
        p_ += size;
        return true;
    }

    bool skip(quint64 size)
    {
        Cursor ignored;
        return take(size, ignored);
    }

private:
    const uchar *p_ = nullptr;
    const uchar *end_ = nullptr;
};

struct Coder
{
    QByteArray id;
    QByteArray properties;
    quint64 in_streams = 1;
    quint64 out_streams = 1;
};

// One solid block: how many packed streams its coders read and outputs
// they write, which output no other coder consumes (`main_out`, the
// block's unpacked data), and that output's size.
struct Folder
{
    quint64 packed_streams = 0;
    quint64 total_out = 0;
    quint64 main_out = 0;
    quint64 unpack_size = 0;
    std::optional<quint32> crc;
};

struct StreamsInfo
{
    quint64 pack_pos = 0;
    std::vector<quint64> pack_sizes;
    std::vector<Folder> folders;
    // The coders of the first block, the one a coded header is unpacked by.
    std::vector<Coder> first_coders;
    // One entry per file stream, in order: the solid blocks split into the
    // files they hold.
    std::vector<quint64> sizes;
    std::vector<std::optional<quint32>> crcs;
};

struct CoderName
{
    QByteArray id;
    const char *name;
};

// The names of 7-Zip's method ids (Methods.txt) that a header might be
// coded with, for the reason given when it is one this reader leaves alone.
QString coder_name(const QByteArray &id)
{
    static const CoderName names[] = {
        {QByteArray("\x00", 1), "Copy"},
        {QByteArray("\x03\x01\x01", 3), "LZMA"},
        {QByteArray("\x21", 1), "LZMA2"},
        {QByteArray("\x03", 1), "Delta"},
        {QByteArray("\x04", 1), "BCJ"},
        {QByteArray("\x03\x03\x01\x03", 4), "BCJ"},
        {QByteArray("\x03\x03\x01\x1B", 4), "BCJ2"},
        {QByteArray("\x03\x03\x02\x05", 4), "PPC"},
        {QByteArray("\x03\x03\x04\x01", 4), "IA64"},
        {QByteArray("\x03\x03\x05\x01", 4), "ARM"},
        {QByteArray("\x03\x03\x07\x01", 4), "ARMT"},
        {QByteArray("\x03\x03\x08\x05", 4), "SPARC"},
        {QByteArray("\x0A", 1), "ARM64"},
        {QByteArray("\x0B", 1), "RISCV"},
        {QByteArray("\x03\x04\x01", 3), "PPMD"},
        {QByteArray("\x04\x01\x08", 3), "Deflate"},
        {QByteArray("\x04\x01\x09", 3), "Deflate64"},
        {QByteArray("\x04\x02\x02", 3), "BZip2"},
        {QByteArray("\x06\xF1\x07\x01", 4), "7zAES"},
    };
    for (const CoderName &known : names)
        if (known.id == id)
            return QLatin1String(known.name);
    return QStringLiteral("0x") + QString::fromLatin1(id.toHex().toUpper());
}

class HeaderParser
{
public:
    Problem problem() const { return problem_; }
    QString detail() const { return detail_; }

    bool fail(Problem problem, const QString &detail = QString())
    {
        problem_ = problem;
        detail_ = detail;
        return false;
    }
    bool damaged() { return fail(Problem::DamagedHeader); }

    bool streams_info(Cursor &c, StreamsInfo &s);
    bool header(Cursor &c, std::vector<ArchiveMember> &members);

private:
    bool pack_info(Cursor &c, StreamsInfo &s);
    bool coders_info(Cursor &c, StreamsInfo &s);
    bool folder(Cursor &c, Folder &f, std::vector<Coder> &coders);
    // A count read from the header: past what the bytes left could hold
    // (`limit`) it is damage, past what a ROM archive needs it is too large.
    bool member_count(Cursor &c, quint64 &value, quint64 limit)
    {
        if (!count(c, value, limit))
            return false;
        return value <= max_members || fail(Problem::TooLarge);
    }
    bool substreams_info(Cursor &c, StreamsInfo &s);
    bool files_info(Cursor &c, const StreamsInfo &main, std::vector<ArchiveMember> &members);

    bool count(Cursor &c, quint64 &value, quint64 limit)
    {
        return (c.number(value) && value <= limit) || damaged();
    }
    bool next_id(Cursor &c, quint8 &id) { return c.byte(id) || damaged(); }
    bool expect(Cursor &c, quint8 id)
    {
        quint8 got = 0;
        return (c.byte(got) && got == id) || damaged();
    }
    bool digests(Cursor &c, quint64 n, std::vector<std::optional<quint32>> &crcs);
    bool bits(Cursor &c, quint64 n, std::vector<bool> &out);

    Problem problem_ = Problem::None;
    QString detail_;
};

// A vector of n flags, the first in the high bit of the first byte.
bool HeaderParser::bits(Cursor &c, quint64 n, std::vector<bool> &out)
{
    if ((n + 7) / 8 > c.left())
        return damaged();
    out.assign(n, false);
    quint8 current = 0;
    for (quint64 i = 0; i < n; ++i) {
        if (i % 8 == 0)
            c.byte(current);
        out[i] = (current >> (7 - i % 8)) & 1;
    }
    return true;
}

// CRCs of n streams, each either given or not.
bool HeaderParser::digests(Cursor &c, quint64 n, std::vector<std::optional<quint32>> &crcs)
{
    quint8 all_defined = 0;
    if (!c.byte(all_defined))
        return damaged();
    std::vector<bool> defined;
    if (all_defined)
        defined.assign(n, true);
    else if (!bits(c, n, defined))
        return false;
    if (quint64(std::count(defined.begin(), defined.end(), true)) * 4 > c.left())
        return damaged();
    crcs.assign(n, std::nullopt);
    for (quint64 i = 0; i < n; ++i) {
        quint32 crc = 0;
        if (defined[i] && c.uint32(crc))
            crcs[i] = crc;
    }
    return true;
}

bool HeaderParser::pack_info(Cursor &c, StreamsInfo &s)
{
    quint64 n = 0;
    if (!c.number(s.pack_pos))
        return damaged();
    if (!member_count(c, n, c.left()))
        return false;
    for (;;) {
        quint8 id = 0;
        if (!c.byte(id))
            return damaged();
        if (id == kEnd)
            break;
        if (id == kSize) {
            s.pack_sizes.assign(n, 0);
            for (quint64 &size : s.pack_sizes)
                if (!c.number(size))
                    return damaged();
        } else if (id == kCRC) {
            std::vector<std::optional<quint32>> ignored;
            if (!digests(c, n, ignored))
                return false;
        } else {
            return damaged();
        }
    }
    return s.pack_sizes.size() == n || damaged();
}

bool HeaderParser::folder(Cursor &c, Folder &f, std::vector<Coder> &coders)
{
    quint64 n = 0;
    if (!count(c, n, max_coders) || n == 0)
        return damaged();
    quint64 total_in = 0;
    coders.assign(n, Coder{});
    for (Coder &coder : coders) {
        quint8 flags = 0;
        if (!c.byte(flags))
            return damaged();
        const quint64 id_size = flags & 0x0F;
        // Bit 7 marked alternative methods, which no 7z tool writes.
        if (id_size > 8 || (flags & 0x80))
            return damaged();
        Cursor id;
        if (!c.take(id_size, id))
            return damaged();
        coder.id = QByteArray(reinterpret_cast<const char *>(id.here()), qsizetype(id_size));
        if (flags & 0x10) {
            if (!count(c, coder.in_streams, max_folder_streams) || !count(c, coder.out_streams, max_folder_streams))
                return false;
        }
        if (flags & 0x20) {
            quint64 size = 0;
            Cursor properties;
            if (!c.number(size) || !c.take(size, properties))
                return damaged();
            coder.properties = QByteArray(reinterpret_cast<const char *>(properties.here()), qsizetype(size));
        }
        total_in += coder.in_streams;
        f.total_out += coder.out_streams;
        if (total_in > max_folder_streams || f.total_out > max_folder_streams || f.total_out == 0)
            return damaged();
    }
    // Each bind pair feeds one coder's output into another's input; the
    // inputs left over are read from packed streams.
    const quint64 bind_pairs = f.total_out - 1;
    if (total_in < bind_pairs + 1)
        return damaged();
    std::vector<bool> in_bound(total_in, false), out_bound(f.total_out, false);
    for (quint64 i = 0; i < bind_pairs; ++i) {
        quint64 in = 0, out = 0;
        if (!count(c, in, total_in - 1) || !count(c, out, f.total_out - 1))
            return false;
        if (in_bound[in] || out_bound[out])
            return damaged();
        in_bound[in] = out_bound[out] = true;
    }
    f.packed_streams = total_in - bind_pairs;
    if (f.packed_streams > 1) {
        for (quint64 i = 0; i < f.packed_streams; ++i) {
            quint64 index = 0;
            if (!count(c, index, total_in - 1))
                return false;
        }
    }
    f.main_out = quint64(std::find(out_bound.begin(), out_bound.end(), false) - out_bound.begin());
    return true;
}

bool HeaderParser::coders_info(Cursor &c, StreamsInfo &s)
{
    quint64 n = 0;
    quint8 external = 0;
    // A folder takes at least two bytes: its coder count and a coder.
    if (!expect(c, kFolder) || !member_count(c, n, c.left() / 2))
        return false;
    if (!c.byte(external))
        return damaged();
    if (external != 0)
        return fail(Problem::UnsupportedLayout);
    s.folders.resize(n);
    std::vector<Coder> coders;
    for (Folder &f : s.folders) {
        if (!folder(c, f, coders))
            return false;
        if (&f == &s.folders.front())
            s.first_coders = coders;
    }
    if (!expect(c, kCodersUnPackSize))
        return false;
    for (Folder &f : s.folders) {
        for (quint64 i = 0; i < f.total_out; ++i) {
            quint64 size = 0;
            if (!c.number(size))
                return damaged();
            if (i == f.main_out)
                f.unpack_size = size;
        }
    }
    quint8 id = 0;
    if (!c.byte(id))
        return damaged();
    if (id == kCRC) {
        std::vector<std::optional<quint32>> crcs;
        if (!digests(c, n, crcs))
            return false;
        for (quint64 i = 0; i < n; ++i)
            s.folders[i].crc = crcs[i];
        if (!c.byte(id))
            return damaged();
    }
    return id == kEnd || damaged();
}

// Splits the solid blocks into their files. Without this section each
// block holds one file.
bool HeaderParser::substreams_info(Cursor &c, StreamsInfo &s)
{
    std::vector<quint64> counts(s.folders.size(), 1);
    quint8 id = 0;
    if (!c.byte(id))
        return damaged();
    if (id == kNumUnPackStream) {
        // Every file past a block's first needs its size written below, so
        // the bytes left bound the total.
        quint64 total = 0;
        for (quint64 &n : counts) {
            if (!count(c, n, c.left()))
                return false;
            total += n;
            if (total > c.left() + s.folders.size())
                return damaged();
            if (total > max_members)
                return fail(Problem::TooLarge);
        }
        if (!c.byte(id))
            return damaged();
    }
    for (std::size_t i = 0; i < s.folders.size(); ++i) {
        const quint64 n = counts[i];
        if (n == 0)
            continue;
        const quint64 block = s.folders[i].unpack_size;
        quint64 sum = 0;
        for (quint64 j = 1; j < n; ++j) {
            quint64 size = 0;
            if (id != kSize || !c.number(size) || size > block - sum)
                return damaged();
            sum += size;
            s.sizes.push_back(size);
        }
        s.sizes.push_back(block - sum);
    }
    if (id == kSize && !c.byte(id))
        return damaged();

    // A block of one file whose CRC the block already gives needs no other.
    quint64 unknown = 0;
    for (std::size_t i = 0; i < s.folders.size(); ++i)
        if (!(counts[i] == 1 && s.folders[i].crc))
            unknown += counts[i];
    std::vector<std::optional<quint32>> given(unknown);
    if (id == kCRC && (!digests(c, unknown, given) || !next_id(c, id)))
        return false;
    auto next = given.begin();
    for (std::size_t i = 0; i < s.folders.size(); ++i) {
        if (counts[i] == 1 && s.folders[i].crc)
            s.crcs.push_back(s.folders[i].crc);
        else
            for (quint64 j = 0; j < counts[i]; ++j)
                s.crcs.push_back(*next++);
    }
    return id == kEnd || damaged();
}

bool HeaderParser::streams_info(Cursor &c, StreamsInfo &s)
{
    quint8 id = 0;
    if (!c.byte(id))
        return damaged();
    if (id == kPackInfo) {
        if (!pack_info(c, s) || !next_id(c, id))
            return false;
    }
    if (id == kUnPackInfo) {
        if (!coders_info(c, s) || !next_id(c, id))
            return false;
    }
    if (id == kSubStreamsInfo) {
        if (!substreams_info(c, s) || !next_id(c, id))
            return false;
    } else {
        for (const Folder &f : s.folders) {
            s.sizes.push_back(f.unpack_size);
            s.crcs.push_back(f.crc);
        }
    }
    return id == kEnd || damaged();
}

bool HeaderParser::files_info(Cursor &c, const StreamsInfo &main, std::vector<ArchiveMember> &members)
{
    const quint64 streams = main.sizes.size();
    quint64 n = 0;
    if (!c.number(n))
        return damaged();
    if (n > max_members)
        return fail(Problem::TooLarge);
    // A file without a stream is marked by one bit of the empty-stream
    // vector; the others are the streams read above.
    if (n > streams + c.left() * 8)
        return damaged();

    std::vector<bool> empty_stream(n, false), empty_file, anti;
    quint64 empties = 0;
    bool have_empty_stream = false;
    Cursor names;
    bool have_names = false;
    for (;;) {
        quint64 type = 0, size = 0;
        if (!c.number(type))
            return damaged();
        if (type == kEnd)
            break;
        Cursor property;
        if (!c.number(size) || !c.take(size, property))
            return damaged();
        switch (type) {
        case kEmptyStream:
            if (!bits(property, n, empty_stream))
                return false;
            empties = quint64(std::count(empty_stream.begin(), empty_stream.end(), true));
            have_empty_stream = true;
            break;
        case kEmptyFile:
        case kAnti:
            // Both count the files without a stream, so they follow the
            // empty-stream vector.
            if (!have_empty_stream)
                return damaged();
            if (!bits(property, empties, type == kEmptyFile ? empty_file : anti))
                return false;
            break;
        case kName: {
            quint8 external = 0;
            if (!property.byte(external))
                return damaged();
            if (external != 0)
                return fail(Problem::UnsupportedLayout);
            names = property;
            have_names = true;
            break;
        }
        default:
            // Times, attributes, padding: nothing the audit needs.
            break;
        }
    }
    if (n - empties != streams)
        return damaged();
    empty_file.resize(empties, false);
    anti.resize(empties, false);

    members.reserve(n);
    quint64 stream = 0, empty = 0;
    for (quint64 i = 0; i < n; ++i) {
        ArchiveMember m;
        if (have_names) {
            // UTF-16LE, each name ended by a zero unit.
            const uchar *text = names.here();
            quint64 units = 0;
            while (2 * units + 1 < names.left() && (text[2 * units] | text[2 * units + 1]))
                ++units;
            if (!names.skip(2 * units + 2))
                return damaged();
            m.name.resize(qsizetype(units));
            for (quint64 u = 0; u < units; ++u)
                m.name[qsizetype(u)] = QChar(char16_t(text[2 * u] | text[2 * u + 1] << 8));
        }
        if (empty_stream[i]) {
            const bool is_anti = anti[empty];
            m.is_dir = !empty_file[empty];
            m.has_crc = !m.is_dir;
            ++empty;
            if (is_anti)
                continue;
        } else {
            m.size = main.sizes[stream];
            m.has_crc = main.crcs[stream].has_value();
            m.crc32 = main.crcs[stream].value_or(0);
            ++stream;
        }
        members.push_back(std::move(m));
    }
    return true;
}

bool HeaderParser::header(Cursor &c, std::vector<ArchiveMember> &members)
{
    quint8 id = 0;
    if (!expect(c, kHeader) || !next_id(c, id))
        return false;
    if (id == kArchiveProperties) {
        for (;;) {
            quint8 type = 0;
            quint64 size = 0;
            if (!c.byte(type))
                return damaged();
            if (type == 0)
                break;
            if (!c.number(size) || !c.skip(size))
                return damaged();
        }
        if (!c.byte(id))
            return damaged();
    }
    if (id == kAdditionalStreamsInfo) {
        StreamsInfo additional;
        if (!streams_info(c, additional) || !next_id(c, id))
            return false;
    }
    StreamsInfo main;
    if (id == kMainStreamsInfo) {
        if (!streams_info(c, main) || !next_id(c, id))
            return false;
    }
    if (id == kFilesInfo) {
        if (!files_info(c, main, members) || !next_id(c, id))
            return false;
    } else if (!main.sizes.empty()) {
        return damaged();
    }
    return id == kEnd || damaged();
}

QByteArray read_at(QFile &file, quint64 offset, quint64 size)
{
    if (!file.seek(qint64(offset)))
        return QByteArray();
    return file.read(qint64(size));
}

// Runs liblzma's raw decoder over a header's packed stream. The dictionary
// is never made larger than the output, so a damaged property byte cannot
// make it allocate gigabytes, and the output grows only as data arrives.
std::optional<QByteArray> lzma_decode(lzma_vli filter_id, const QByteArray &properties, const QByteArray &packed,
                                      quint64 unpack_size, Problem &problem)
{
    lzma_filter filters[2] = {{filter_id, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    const lzma_ret decoded = lzma_properties_decode(&filters[0], nullptr,
                                                    reinterpret_cast<const uint8_t *>(properties.constData()),
                                                    std::size_t(properties.size()));
    if (decoded != LZMA_OK) {
        problem = decoded == LZMA_OPTIONS_ERROR ? Problem::UnsupportedHeaderCoding : Problem::DamagedHeader;
        return std::nullopt;
    }
    auto *options = static_cast<lzma_options_lzma *>(filters[0].options);
    options->dict_size = quint32(std::max<quint64>(LZMA_DICT_SIZE_MIN, std::min<quint64>(options->dict_size, unpack_size)));
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret ready = lzma_raw_decoder(&stream, filters);
    std::free(filters[0].options);
    if (ready != LZMA_OK) {
        problem = ready == LZMA_OPTIONS_ERROR ? Problem::UnsupportedHeaderCoding : Problem::DamagedHeader;
        lzma_end(&stream);
        return std::nullopt;
    }

    QByteArray out;
    out.resize(qsizetype(std::min<quint64>(unpack_size, std::max<quint64>(quint64(packed.size()) * 4, 64 << 10))));
    stream.next_in = reinterpret_cast<const uint8_t *>(packed.constData());
    stream.avail_in = std::size_t(packed.size());
    quint64 produced = 0;
    bool good = false;
    for (;;) {
        stream.next_out = reinterpret_cast<uint8_t *>(out.data()) + produced;
        stream.avail_out = std::size_t(quint64(out.size()) - produced);
        const lzma_ret step = lzma_code(&stream, LZMA_RUN);
        produced = quint64(out.size()) - stream.avail_out;
        if (step == LZMA_STREAM_END || (step == LZMA_OK && produced == unpack_size)) {
            good = produced == unpack_size;
            break;
        }
        if (step != LZMA_OK)
            break;
        if (stream.avail_out == 0)
            out.resize(qsizetype(std::min<quint64>(unpack_size, quint64(out.size()) * 2)));
        else if (stream.avail_in == 0)
            break; // the packed data ended early
    }
    lzma_end(&stream);
    if (!good) {
        problem = Problem::DamagedHeader;
        return std::nullopt;
    }
    return out;
}

// Turns the description of an encoded header into the header's bytes.
std::optional<QByteArray> decode_header(QFile &file, quint64 file_size, const StreamsInfo &s, Problem &problem,
                                        QString &detail)
{
    if (s.folders.size() != 1 || s.pack_sizes.empty()) {
        problem = s.folders.empty() || s.pack_sizes.empty() ? Problem::DamagedHeader : Problem::UnsupportedLayout;
        return std::nullopt;
    }
    const Folder &f = s.folders.front();
    const std::vector<Coder> &coders = s.first_coders;
    QStringList names;
    bool encrypted = false;
    for (const Coder &coder : coders) {
        names.append(coder_name(coder.id));
        encrypted = encrypted || coder.id.startsWith('\x06');
    }
    if (encrypted) {
        problem = Problem::EncryptedHeader;
        return std::nullopt;
    }
    const QByteArray &id = coders.front().id;
    const bool copy = id == QByteArray("\x00", 1);
    const bool lzma = id == QByteArray("\x03\x01\x01", 3);
    const bool lzma2 = id == QByteArray("\x21", 1);
    if (coders.size() != 1 || f.packed_streams != 1 || !(copy || lzma || lzma2)) {
        problem = Problem::UnsupportedHeaderCoding;
        detail = names.join(QStringLiteral(" + "));
        return std::nullopt;
    }
    const quint64 unpack_size = f.unpack_size;
    const quint64 packed_size = s.pack_sizes.front();
    if (unpack_size == 0) {
        problem = Problem::DamagedHeader;
        return std::nullopt;
    }
    if (unpack_size > max_header_bytes || packed_size > max_header_bytes) {
        problem = Problem::TooLarge;
        return std::nullopt;
    }
    const quint64 space = file_size - signature_header_size;
    if (s.pack_pos > space || packed_size > space - s.pack_pos) {
        problem = Problem::Truncated;
        return std::nullopt;
    }
    const QByteArray packed = read_at(file, signature_header_size + s.pack_pos, packed_size);
    if (quint64(packed.size()) != packed_size) {
        problem = Problem::CannotOpen;
        return std::nullopt;
    }
    std::optional<QByteArray> header;
    if (copy) {
        if (packed_size == unpack_size)
            header = packed;
        else
            problem = Problem::DamagedHeader;
    } else {
        header = lzma_decode(lzma ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA2, coders.front().properties, packed,
                             unpack_size, problem);
        // Properties liblzma does not take (7-Zip allows more literal bits).
        if (problem == Problem::UnsupportedHeaderCoding)
            detail = names.front();
    }
    if (header && f.crc && crc_of(reinterpret_cast<const uchar *>(header->constData()), quint64(header->size())) != *f.crc) {
        problem = Problem::DamagedHeader;
        return std::nullopt;
    }
    return header;
}

SevenZipDirectory failed(Problem problem, const QString &detail = QString())
{
    SevenZipDirectory result;
    result.problem = problem;
    result.reason = seven_zip_problem_text(problem);
    if (!detail.isEmpty())
        result.reason += QStringLiteral(": ") + detail;
    return result;
}

} // namespace

QString seven_zip_problem_text(SevenZipDirectory::Problem problem)
{
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::CannotOpen:
        return translation(QStringLiteral("无法读取文件"));
    case Problem::NotSevenZip:
        return translation(QStringLiteral("不是 7-Zip 压缩包"));
    case Problem::UnsupportedVersion:
        return translation(QStringLiteral("不支持的 7-Zip 格式版本"));
    case Problem::Truncated:
        return translation(QStringLiteral("7-Zip 压缩包不完整（文件被截断）"));
    case Problem::DamagedHeader:
        return translation(QStringLiteral("7-Zip 压缩包的目录已损坏"));
    case Problem::UnsupportedHeaderCoding:
        return translation(QStringLiteral("7-Zip 压缩包的目录使用了不支持的编码方式"));
    case Problem::EncryptedHeader:
        return translation(QStringLiteral("7-Zip 压缩包的目录已加密"));
    case Problem::UnsupportedLayout:
        return translation(QStringLiteral("7-Zip 压缩包的目录结构不受支持"));
    case Problem::TooLarge:
        return translation(QStringLiteral("7-Zip 压缩包的目录过大"));
    }
    return QString();
}

SevenZipDirectory read_seven_zip_directory(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Problem::CannotOpen);
    const quint64 file_size = quint64(file.size());
    const QByteArray start = file.read(qint64(signature_header_size));
    const auto *p = reinterpret_cast<const uchar *>(start.constData());
    if (start.size() < qsizetype(signature.size()) || std::memcmp(p, signature.data(), signature.size()) != 0)
        return failed(Problem::NotSevenZip);
    if (quint64(start.size()) < signature_header_size)
        return failed(Problem::Truncated);
    if (p[6] != 0)
        return failed(Problem::UnsupportedVersion);
    // The start header is written last: a checksum that does not match is
    // also what an archive whose writing was cut off looks like.
    if (crc_of(p + 12, 20) != little_endian_32(p + 8))
        return failed(Problem::DamagedHeader);
    const quint64 next_offset = little_endian_64(p + 12);
    const quint64 next_size = little_endian_64(p + 20);
    const quint32 next_crc = little_endian_32(p + 28);

    SevenZipDirectory result;
    if (next_size == 0) {
        // An archive with nothing in it.
        result.ok = true;
        return result;
    }
    const quint64 space = file_size - signature_header_size;
    if (next_offset > space || next_size > space - next_offset)
        return failed(Problem::Truncated);
    if (next_size > max_header_bytes)
        return failed(Problem::TooLarge);
    QByteArray header = read_at(file, signature_header_size + next_offset, next_size);
    if (quint64(header.size()) != next_size)
        return failed(Problem::CannotOpen);
    if (crc_of(reinterpret_cast<const uchar *>(header.constData()), next_size) != next_crc)
        return failed(Problem::DamagedHeader);

    HeaderParser parser;
    if (header.startsWith(char(kEncodedHeader))) {
        Cursor c(reinterpret_cast<const uchar *>(header.constData()) + 1, std::size_t(next_size - 1));
        StreamsInfo encoded;
        if (!parser.streams_info(c, encoded))
            return failed(parser.problem(), parser.detail());
        Problem problem = Problem::None;
        QString detail;
        std::optional<QByteArray> decoded = decode_header(file, file_size, encoded, problem, detail);
        if (!decoded)
            return failed(problem, detail);
        header = std::move(*decoded);
    }
    Cursor c(reinterpret_cast<const uchar *>(header.constData()), std::size_t(header.size()));
    if (!parser.header(c, result.members))
        return failed(parser.problem(), parser.detail());
    result.ok = true;
    return result;
}

} // namespace vexa
