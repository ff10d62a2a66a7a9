/*
 * Converts between configured font settings and QFont, keeping the unit in the sign of the size.
 * Resolving works on settings alone; font_for_setting then turns the result into a font to draw
 * with.
 */
#include "widgets/font_setting.h"

#include <QtMath>

#include <cmath>

namespace vexa {

FontSetting resolve_font_setting(const QString &family, qint64 size, const FontSetting &fallback,
                                 const std::function<bool(const QString &)> &installed)
{
    FontSetting setting = fallback;
    if (!family.isEmpty() && installed && installed(family))
        setting.family = family;
    // Sizes beyond any sensible font are treated as unset.
    if (size != 0 && size >= -1000 && size <= 1000)
        setting.size = static_cast<int>(size);
    return setting;
}

FontSetting setting_of_font(const QFont &font)
{
    // Qt reports -1 for the unit a font was not given in. Points are kept at 1 or more, since a
    // size rounded to 0 would read as unset.
    FontSetting setting;
    setting.family = font.family();
    if (font.pointSizeF() > 0)
        setting.size = std::max(1, qRound(font.pointSizeF()));
    else if (font.pixelSize() > 0)
        setting.size = -font.pixelSize();
    return setting;
}

QFont font_for_setting(const FontSetting &setting, const QFont &base, double pixels_per_point,
                       double device_pixel_ratio)
{
    QFont font = base;
    if (!setting.family.isEmpty())
        font.setFamily(setting.family);
    if (setting.size < 0) {
        font.setPixelSize(-setting.size);
    } else if (setting.size > 0) {
        if (pixels_per_point > 0 && std::isfinite(pixels_per_point)) {
            const double ratio = device_pixel_ratio > 0 ? device_pixel_ratio : 1.0;
            // Dividing by the ratio cancels Qt's own scaling: size 12 at 2.0 pixels per point and
            // ratio 1.5 gives 16 logical pixels, drawn as 24 device pixels.
            font.setPixelSize(std::max(1, qRound(setting.size * pixels_per_point / ratio)));
        } else {
            font.setPointSize(setting.size);
        }
    }
    return font;
}

} // namespace vexa
