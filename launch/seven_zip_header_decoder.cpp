/*
 * Unpacks a 7-Zip header that is itself stored packed. decode_header() first judges the parsed
 * description, its coders, sizes and position, and only then reads the packed bytes and copies
 * them or runs them through liblzma. Failures come back as no value, with the cause in problem
 * and, for an unsupported coding, the coder names in detail. The file reading and checksum helpers
 * also serve the directory reader.
 */
#include "launch/seven_zip_header_decoder.h"

#include <QFile>
#include <QStringList>

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace vexa::seven_zip {

namespace {

// The ids carry explicit lengths because they may hold zero bytes: without one, Copy's single zero
// byte would read as an empty string.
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
    // An id not in the table is shown in hex: the bytes 04 F7 become 0x04F7.
    return QStringLiteral("0x") + QString::fromLatin1(id.toHex().toUpper());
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
    // A match cannot reach back further than the output made so far, so a dictionary of the
    // output's size is enough: 16 MiB with 10,000 bytes to unpack becomes 10,000. liblzma's
    // minimum still applies.
    options->dict_size = quint32(std::max<quint64>(LZMA_DICT_SIZE_MIN, std::min<quint64>(options->dict_size, unpack_size)));
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret ready = lzma_raw_decoder(&stream, filters);
    // With no allocator given, liblzma took the options from malloc(), so free() releases them.
    // Doing it before the check covers success and failure alike.
    std::free(filters[0].options);
    if (ready != LZMA_OK) {
        problem = ready == LZMA_OPTIONS_ERROR ? Problem::UnsupportedHeaderCoding : Problem::DamagedHeader;
        lzma_end(&stream);
        return std::nullopt;
    }

    QByteArray out;
    // For 1,000 packed and 300,000 unpacked bytes the buffer starts at 65,536 and grows to
    // 131,072, 262,144 and 300,000.
    out.resize(qsizetype(std::min<quint64>(unpack_size, std::max<quint64>(quint64(packed.size()) * 4, 64 << 10))));
    stream.next_in = reinterpret_cast<const uint8_t *>(packed.constData());
    stream.avail_in = std::size_t(packed.size());
    quint64 produced = 0;
    bool good = false;
    for (;;) {
        // Worked out anew each round, since resize() may have moved the buffer.
        stream.next_out = reinterpret_cast<uint8_t *>(out.data()) + produced;
        stream.avail_out = std::size_t(quint64(out.size()) - produced);
        const lzma_ret step = lzma_code(&stream, LZMA_RUN);
        produced = quint64(out.size()) - stream.avail_out;
        // A raw LZMA stream may lack an end marker, so a full output counts as the end; an end
        // marker before that is a failure.
        if (step == LZMA_STREAM_END || (step == LZMA_OK && produced == unpack_size)) {
            good = produced == unpack_size;
            break;
        }
        if (step != LZMA_OK)
            break;
        // A full buffer here is still smaller than unpack_size, or the loop would have ended, so
        // resize() makes room.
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

} // namespace

// May return fewer bytes than asked, and none if the seek fails, so callers compare the size.
QByteArray read_at(QFile &file, quint64 offset, quint64 size)
{
    if (!file.seek(qint64(offset)))
        return QByteArray();
    return file.read(qint64(size));
}

quint32 crc_of(const uchar *data, quint64 size)
{
    // zlib's crc32 takes at most 4 GiB a call; headers are far smaller.
    return quint32(crc32(0L, data, uInt(size)));
}

// Turns the description of an encoded header into the header's bytes.
std::optional<QByteArray> decode_header(QFile &file, quint64 file_size, const StreamsInfo &s, Problem &problem,
                                        QString &detail)
{
    // No folder or no packed stream counts as damage, several folders as an unsupported layout.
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
    // Tested before the coder count, so LZMA together with 7zAES is reported as encrypted, not as
    // an unsupported coding.
    if (encrypted) {
        problem = Problem::EncryptedHeader;
        return std::nullopt;
    }
    const QByteArray &id = coders.front().id;
    const bool copy = id == QByteArray("\x00", 1);
    const bool lzma = id == QByteArray("\x03\x01\x01", 3);
    const bool lzma2 = id == QByteArray("\x21", 1);
    // Chains are refused even when their coders are known: LZMA followed by BCJ gives the detail
    // "LZMA + BCJ".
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
    // Both sizes come from the file, so they are bounded before anything is allocated from them.
    if (unpack_size > max_header_bytes || packed_size > max_header_bytes) {
        problem = Problem::TooLarge;
        return std::nullopt;
    }
    // pack_pos counts from the end of the signature header; subtracting it from the space keeps a
    // huge value from wrapping past the check.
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
    // The description may come without a checksum; when it has one, it covers the unpacked bytes.
    if (header && f.crc && crc_of(reinterpret_cast<const uchar *>(header->constData()), quint64(header->size())) != *f.crc) {
        problem = Problem::DamagedHeader;
        return std::nullopt;
    }
    return header;
}

} // namespace vexa::seven_zip
