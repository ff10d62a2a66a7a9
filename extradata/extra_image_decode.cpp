#include "extradata/extra_image_decode.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <atomic>

namespace vexa {

namespace {

std::atomic<qint64> decoded{0};

bool too_large(const QSize &size)
{
    return size.width() > max_image_side || size.height() > max_image_side
           || qint64(size.width()) * size.height() > max_image_pixels;
}

// A GIF is decoded into a canvas the size of its logical screen, while the
// size the reader reports can be that of a frame: a 51-byte file declaring
// a screen 65,000 pixels wide took a second and 70 MB before its picture
// could be refused. The screen size is the first thing after the signature.
QSize gif_screen(QIODevice *device)
{
    const QByteArray head = device->peek(10);
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return {};
    const auto u16 = [&head](int at) { return int(uchar(head[at])) | int(uchar(head[at + 1])) << 8; };
    return QSize(u16(6), u16(8));
}

QImage decode(QIODevice *device)
{
    if (too_large(gif_screen(device)))
        return {};
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    const QSize declared = reader.size();
    if (declared.isValid() && too_large(declared))
        return {};
    ++decoded;
    QImage image;
    if (!reader.read(&image) || too_large(image.size()))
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
