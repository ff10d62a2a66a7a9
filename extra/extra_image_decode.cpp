/*
 * Decodes a picture from memory or from a file through one shared routine that enforces the size
 * limits before and after reading the pixels. A null QImage is the one answer for every failure,
 * and a running count records the decodes attempted.
 */
#include "extra/extra_image_decode.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <atomic>

namespace vexa {

namespace {

std::atomic<qint64> decoded{0};

QImage decode(QIODevice *device)
{
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    // The declared size lets an oversized picture be refused before its pixels are decoded. A
    // format that declares none gives an invalid size and goes on to the check after reading.
    const QSize declared = reader.size();
    if (declared.isValid()
        && (declared.width() > max_image_side || declared.height() > max_image_side
            || qint64(declared.width()) * declared.height() > max_image_pixels))
        return {};
    // Counted before the read, so a failed decode counts and a refused size does not.
    ++decoded;
    QImage image;
    if (!reader.read(&image))
        return {};
    if (image.width() > max_image_side || image.height() > max_image_side
        || qint64(image.width()) * image.height() > max_image_pixels)
        return {};
    return image;
}

} // namespace

QImage decode_picture(const QByteArray &bytes)
{
    QByteArray copy = bytes;  // QBuffer needs a non-const array; this shares the data
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return decode(&buffer);
}

QImage decode_picture_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode(&file);
}

qint64 decoded_picture_count()
{
    return decoded.load();
}

} // namespace vexa
