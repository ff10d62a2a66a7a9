/*
 * Works out how large a picture is drawn on a canvas and where its centre lies, cutting fractions
 * down to whole pixels.
 */
#include "extradata/extra_image_geometry.h"

#include <algorithm>

namespace vexa {

std::optional<QSize> image_draw_size(QSize picture, QSize canvas, std::optional<Forced_shape> shape)
{
    const int W = canvas.width();
    const int H = canvas.height();
    if (W <= 10 || H <= 10 || picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    if (!shape) {
        // The smaller ratio fits both sides: 200x100 on 800x600 gives min(4, 6) = 4, so 800x400.
        const double scale = std::min(double(W) / picture.width(), double(H) / picture.height());
        return QSize(static_cast<int>(picture.width() * scale), static_cast<int>(picture.height() * scale));
    }
    double a = shape->a;
    double b = shape->b;
    if (picture.width() < picture.height())
        std::swap(a, b);
    // A canvas wider than the shape is limited by its height: 4:3 on 800x500 gives 666x500.
    if (double(W) / H >= a / b)
        return QSize(static_cast<int>(H / b * a), H);
    return QSize(W, static_cast<int>(W / a * b));
}

QPoint image_draw_centre(QSize canvas)
{
    return QPoint(canvas.width() / 2, canvas.height() / 2);
}

} // namespace vexa
