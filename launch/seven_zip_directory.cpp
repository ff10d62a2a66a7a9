/*
 * Reads the member list of a 7-Zip file by following its headers. The fixed start of the file is
 * checked first, and the offset, size and checksum in it lead to a second block, which is read
 * whole into memory. If that block only describes a packed header, a parser reads the description,
 * decode_header() unpacks the header, and the same parser then reads the result. Each step relies
 * on the checks before it, and the first failure ends the read through failed().
 */
#include "launch/seven_zip_directory.h"

#include "core/translation_ui.h"
#include "launch/seven_zip_header_decoder.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cstring>

namespace vexa {

namespace {

using namespace seven_zip;

// A 32-byte signature header points at the "next header" at the end of the
// file, which is either the header itself or the description of one packed
// stream that unpacks to it.
constexpr std::array<uchar, 6> signature{'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};

// Starts from a fresh result, so members parsed before a failure never reach the caller.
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
    // Reached only by a value outside the enumeration.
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
    // Tested before the length, so a short file without the signature is reported as no 7-Zip
    // archive, and one cut off after it as truncated.
    if (start.size() < qsizetype(signature.size()) || std::memcmp(p, signature.data(), signature.size()) != 0)
        return failed(Problem::NotSevenZip);
    if (quint64(start.size()) < signature_header_size)
        return failed(Problem::Truncated);
    if (p[6] != 0)
        return failed(Problem::UnsupportedVersion);
    // The start header is written last: a checksum that does not match is
    // also what an archive whose writing was cut off looks like.
    if (crc_of(p + 12, 20) != qFromLittleEndian<quint32>(p + 8))
        return failed(Problem::DamagedHeader);
    const quint64 next_offset = qFromLittleEndian<quint64>(p + 12);
    const quint64 next_size = qFromLittleEndian<quint64>(p + 20);
    const quint32 next_crc = qFromLittleEndian<quint32>(p + 28);

    SevenZipDirectory result;
    if (next_size == 0) {
        // An archive with nothing in it.
        result.ok = true;
        return result;
    }
    // Cannot wrap, as the whole signature header was read. Subtracting the offset instead of
    // adding the size avoids overflow too: with 968 bytes of space and an offset of 900, a size up
    // to 68 passes.
    const quint64 space = file_size - signature_header_size;
    if (next_offset > space || next_size > space - next_offset)
        return failed(Problem::Truncated);
    if (next_size > max_header_bytes)
        return failed(Problem::TooLarge);
    QByteArray header = read_at(file, signature_header_size + next_offset, next_size);
    // The range lies within the file's size, so a short read means that reading failed, not that
    // the archive is cut off.
    if (quint64(header.size()) != next_size)
        return failed(Problem::CannotOpen);
    if (crc_of(reinterpret_cast<const uchar *>(header.constData()), next_size) != next_crc)
        return failed(Problem::DamagedHeader);

    HeaderParser parser;
    if (header.startsWith(char(kEncodedHeader))) {
        // Starts behind the id byte, which startsWith() has just matched.
        Cursor c(reinterpret_cast<const uchar *>(header.constData()) + 1, std::size_t(next_size - 1));
        StreamsInfo encoded;
        if (!parser.streams_info(c, encoded))
            return failed(parser.problem());
        Problem problem = Problem::None;
        QString detail;
        std::optional<QByteArray> decoded = decode_header(file, file_size, encoded, problem, detail);
        if (!decoded)
            return failed(problem, detail);
        // Replaces the buffer that the cursor above points into; the one below is made afterwards,
        // over the new bytes.
        header = std::move(*decoded);
    }
    Cursor c(reinterpret_cast<const uchar *>(header.constData()), std::size_t(header.size()));
    if (!parser.header(c, result.members))
        return failed(parser.problem());
    result.ok = true;
    return result;
}

} // namespace vexa
