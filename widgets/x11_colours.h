#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vexa {

struct X11Colour
{
    const char *name;    // lower case, no blanks, sorted
    std::uint32_t rgb;   // 0xRRGGBB
};

extern const X11Colour x11_colour_table[];
extern const std::size_t x11_colour_count;

// Resolves a colour setting: an X11 colour name in any letter case, with or
// without blanks ("grey90", "LightBlue4", "light blue"), or "#rgb",
// "#rrggbb", "#rrrgggbbb", "#rrrrggggbbbb". No value for anything else.
std::optional<QColor> colour_from_setting(const QString &setting);

} // namespace vexa
