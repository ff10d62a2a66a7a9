#pragma once

// Pictures, archives and files for the tests of the extra panel.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace extra_test {

inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A PNG of one colour, so a test can tell by a pixel which file was shown.
inline QByteArray png(const QColor &colour, QSize size = QSize(320, 240))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG header that declares `width` × `height` pixels, followed by a
// little data that would never fill them.
inline QByteArray png_declaring(quint32 width, quint32 height)
{
    QByteArray ihdr("IHDR");
    for (quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.append(static_cast<char>((v >> shift) & 0xFF));
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(ihdr.constData()), static_cast<uInt>(ihdr.size()));
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.append("\x00\x00\x00\x0d", 4);
    bytes.append(ihdr);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((crc >> shift) & 0xFF));
    bytes.append(QByteArray(64, '\x11'));
    return bytes;
}

using Members = QList<QPair<QString, QByteArray>>;

inline bool make_zip(const QString &path, const Members &members)
{
    QDir().mkpath(QFileInfo(path).path());
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[member, bytes] : members) {
        const QByteArray name = member.toUtf8();
        void *copy = std::malloc(static_cast<size_t>(bytes.size()) + 1);
        std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
        zip_source_t *source = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
        if (zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace extra_test
