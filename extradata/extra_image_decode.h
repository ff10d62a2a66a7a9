#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vexa {

// Pictures are decoded by their content, whatever the file name says. A
// picture that declares more than max_image_side pixels on a side or more
// than max_image_pixels in all is refused before any pixel is allocated,
// so a broken or hostile file costs nothing; a refused or undecodable
// picture gives a null image.
inline constexpr int max_image_side = 16384;
inline constexpr qint64 max_image_pixels = qint64(8192) * 8192;

QImage decode_picture(const QByteArray &bytes);
QImage decode_picture_file(const QString &path);

// How many pictures have been decoded so far in this process (the no-image
// picture included); for the measurements of how often the panel decodes.
qint64 decoded_picture_count();

} // namespace vexa
