#pragma once

#include <QFont>
#include <QString>

#include <functional>

namespace vexa {

// A font as the configuration holds it: a family and a whole size, points
// when above 0, pixels when below, 0 for "the fallback's size".
struct FontSetting
{
    QString family;
    int size = 0;

    bool operator==(const FontSetting &) const = default;
};

// The setting a font role starts with: the configured family when it is
// installed, else the fallback's; the configured size when it is not 0,
// else the fallback's.
FontSetting resolve_font_setting(const QString &family, qint64 size, const FontSetting &fallback,
                                 const std::function<bool(const QString &)> &installed);

// The family and nominal size of a font: points, or minus the pixels when
// the font was given in pixels.
FontSetting setting_of_font(const QFont &font);

// The font to draw for a setting; `base` supplies what the setting does not
// (style, weight, hints). A size in points is drawn at `pixels_per_point`
// device pixels per point when that is above 0: it is the user's own
// scaling, the total whatever the screen's own scale (`device_pixel_ratio`,
// by which Qt multiplies every logical pixel). At 0, points are left to Qt.
// A size in pixels is always that many logical pixels.
QFont font_for_setting(const FontSetting &setting, const QFont &base, double pixels_per_point,
                       double device_pixel_ratio);

} // namespace vexa
