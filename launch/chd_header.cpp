#include "launch/chd_header.h"

#include "core/translation_ui.h"

#include <QFile>

#include <cstring>

namespace vexa {

namespace {

using Problem = ChdHeader::Problem;

constexpr char signature[] = "MComprHD";
constexpr qsizetype signature_size = 8;
constexpr qsizetype sha1_size = 20;
// Every version's header starts with the signature, its own length and the
// version; the rest is laid out per version, with these lengths.
constexpr qsizetype v3_length = 120;
constexpr qsizetype v4_length = 108;
constexpr qsizetype v5_length = 124;

quint32 big_endian_32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint64 big_endian_64(const uchar *p)
{
    return quint64(big_endian_32(p)) << 32 | big_endian_32(p + 4);
}

// A SHA-1 of zeros is none: a writable (uncompressed) CHD keeps no SHA-1,
// and a CHD without a parent no parent's.
QByteArray sha1_at(const QByteArray &header, qsizetype offset)
{
    const QByteArray sha1 = header.mid(offset, sha1_size);
    return sha1.count('\0') == sha1.size() ? QByteArray() : sha1;
}

ChdHeader failed(Problem problem, const QString &detail = QString())
{
    ChdHeader result;
    result.problem = problem;
    result.reason = chd_problem_text(problem);
    if (!detail.isEmpty())
        result.reason += QStringLiteral(": ") + detail;
    return result;
}

} // namespace

QString chd_problem_text(ChdHeader::Problem problem)
{
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::CannotOpen:
        return translation(QStringLiteral("无法读取文件"));
    case Problem::NotChd:
        return translation(QStringLiteral("不是 CHD 文件"));
    case Problem::Truncated:
        return translation(QStringLiteral("CHD 文件不完整（文件被截断）"));
    case Problem::UnsupportedVersion:
        return translation(QStringLiteral("不支持的 CHD 版本"));
    case Problem::DamagedHeader:
        return translation(QStringLiteral("CHD 文件头已损坏"));
    }
    return QString();
}

ChdHeader read_chd_header(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Problem::CannotOpen);
    const quint64 file_size = quint64(file.size());
    const QByteArray header = file.read(v5_length);
    const auto *p = reinterpret_cast<const uchar *>(header.constData());
    if (header.size() < signature_size || std::memcmp(p, signature, signature_size) != 0)
        return failed(Problem::NotChd);
    if (header.size() < 16)
        return failed(Problem::Truncated);
    const quint32 length = big_endian_32(p + 8);
    const quint32 version = big_endian_32(p + 12);
    qsizetype expected = 0;
    switch (version) {
    case 3:
        expected = v3_length;
        break;
    case 4:
        expected = v4_length;
        break;
    case 5:
        expected = v5_length;
        break;
    default:
        return failed(Problem::UnsupportedVersion, QString::number(version));
    }
    if (length != quint32(expected))
        return failed(Problem::DamagedHeader);
    if (header.size() < expected)
        return failed(Problem::Truncated);

    ChdHeader result;
    result.version = int(version);
    quint64 map_offset = 0;
    quint32 hunk_bytes = 0;
    if (version == 5) {
        result.logical_bytes = big_endian_64(p + 32);
        map_offset = big_endian_64(p + 40);
        hunk_bytes = big_endian_32(p + 56);
        result.raw_sha1 = sha1_at(header, 64);
        result.sha1 = sha1_at(header, 84);
        result.parent_sha1 = sha1_at(header, 104);
    } else {
        result.logical_bytes = big_endian_64(p + 28);
        // The map follows the header directly.
        map_offset = quint64(expected);
        if (version == 3) {
            hunk_bytes = big_endian_32(p + 76);
            result.sha1 = sha1_at(header, 80);
            result.raw_sha1 = result.sha1;
            result.parent_sha1 = sha1_at(header, 100);
        } else {
            hunk_bytes = big_endian_32(p + 44);
            result.sha1 = sha1_at(header, 48);
            result.parent_sha1 = sha1_at(header, 68);
            result.raw_sha1 = sha1_at(header, 88);
        }
    }
    // Hunks of no bytes cannot hold the data (chdman itself fails on them).
    if (hunk_bytes == 0 || map_offset < quint64(expected))
        return failed(Problem::DamagedHeader);
    // A compressed version-5 CHD keeps its map at the end, the first thing
    // a CHD cut short loses. MAME reads the whole map when it opens a CHD,
    // so one whose map does not fit in the file is as good as absent: an
    // uncompressed map has an entry per hunk (16 bytes before version 5,
    // 4 from it), a compressed one states its length in its own header.
    if (map_offset > file_size)
        return failed(Problem::Truncated);
    const quint64 hunks = result.logical_bytes / hunk_bytes + (result.logical_bytes % hunk_bytes ? 1 : 0);
    quint64 map_bytes = hunks * (version == 5 ? 4 : 16);
    const bool compressed = version == 5 && (big_endian_32(p + 16) | big_endian_32(p + 20) | big_endian_32(p + 24)
                                             | big_endian_32(p + 28)) != 0;
    if (compressed && hunks > 0) {
        uchar map_header[16];
        if (file_size - map_offset < sizeof map_header || !file.seek(qint64(map_offset))
            || file.read(reinterpret_cast<char *>(map_header), sizeof map_header) != qint64(sizeof map_header))
            return failed(Problem::Truncated);
        map_bytes = sizeof map_header + quint64(big_endian_32(map_header));
    }
    if (hunks > file_size || map_bytes > file_size - map_offset)
        return failed(Problem::Truncated);
    result.ok = true;
    return result;
}

} // namespace vexa
