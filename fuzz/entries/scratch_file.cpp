/*
 * Puts fuzz input where path-taking readers can open it and repairs checksums so that mutated
 * input gets past them. Both scratch_file overloads end in one write below the folder of
 * scratch_folder, and a later call with the same name replaces that file. The with_valid functions
 * work on a copy, returning input of the wrong shape unchanged.
 */
#include "fuzz/entries/scratch_file.h"

#include "data/binary_stream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <cstdlib>

namespace vexa::fuzz {

QString scratch_folder()
{
    // /dev/shm keeps the millions of small writes of a fuzzing run off the disk.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/vexa_fuzz_XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/vexa_fuzz_XXXXXX"));
    if (!folder.isValid())
        std::abort();
    return folder.path();
}

QString scratch_file(const QString &name, const QByteArray &bytes)
{
    const QString path = scratch_folder() + QLatin1Char('/') + name;
    QFile file(path);
    // Truncate drops the tail of a longer earlier input, and a short write aborts, so a reader
    // cannot be tested on stale or partial bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

QString scratch_file(const QString &name, const std::uint8_t *data, std::size_t size)
{
    return scratch_file(name, input_bytes(data, size));
}

QByteArray with_valid_frame(const QByteArray &file)
{
    if (file.size() < 8)
        return file;
    const qsizetype header = cache_header_size(file.constData());
    if (file.size() < header)
        return file;
    ByteReader r(file.constData() + 8, 4);
    return frame_cache(file.constData(), r.u32(), file.mid(header));
}

QByteArray with_valid_seven_zip_checksums(const QByteArray &file)
{
    constexpr qsizetype start_size = 32;
    if (file.size() < start_size || !file.startsWith(QByteArray("7z\xBC\xAF\x27\x1C", 6)))
        return file;
    QByteArray out = file;
    auto *p = reinterpret_cast<uchar *>(out.data());
    const quint64 offset = qFromLittleEndian<quint64>(p + 12);
    const quint64 size = qFromLittleEndian<quint64>(p + 20);
    const quint64 space = quint64(out.size() - start_size);
    // Subtracting avoids the overflow offset + size could have: 100 bytes leave space 68, so
    // offset 60 allows size 8 but not 9.
    if (offset <= space && size <= space - offset)
        qToLittleEndian<quint32>(quint32(crc32(0L, p + start_size + offset, uInt(size))), p + 28);
    // Comes last because bytes 12 to 31 include the checksum just written at 28.
    qToLittleEndian<quint32>(quint32(crc32(0L, p + 12, 20)), p + 8);
    return out;
}

} // namespace vexa::fuzz
