/*
 * Turns a colour setting into a QColor: text after a # is read as hex digits, anything else is
 * looked up by name in a sorted table.
 */
#include "widgets/x11_colours.h"

#include <algorithm>
#include <cstring>

namespace vexa {

namespace {

std::optional<QColor> from_hex(const QString &digits)
{
    const qsizetype n = digits.size();
    if (n == 0 || n % 3 != 0 || n > 12)
        return std::nullopt;
    // A channel has 1 to 4 digits: "8" gives 8 * 17 = 136, and "abc" gives 0xabc >> 4 = 0xab.
    const qsizetype width = n / 3;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const uint v = digits.mid(i * width, width).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Keep the high byte, as the X server does for long forms; "#fff" is white.
        channel[i] = width == 1 ? int(v * 17) : int(v >> (4 * (width - 2)));
    }
    return QColor(channel[0], channel[1], channel[2]);
}

} // namespace

std::optional<QColor> colour_from_setting(const QString &setting)
{
    const QString text = setting.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        return from_hex(text.mid(1));
    // The table's names have no blanks or capitals, so "Light Blue" is looked up as "lightblue".
    QByteArray key;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c.unicode() > 127)
            return std::nullopt;
        key.append(static_cast<char>(c.toLower().unicode()));
    }
    if (key.isEmpty())
        return std::nullopt;
    const X11Colour *begin = x11_colour_table;
    const X11Colour *end = x11_colour_table + x11_colour_count;
    // Finds the first name not less than the key, which needs the table in strcmp order; that name
    // may still be a different one, so it is compared afterwards.
    const X11Colour *it = std::lower_bound(begin, end, key.constData(), [](const X11Colour &c, const char *k) {
        return std::strcmp(c.name, k) < 0;
    });
    if (it == end || std::strcmp(it->name, key.constData()) != 0)
        return std::nullopt;
    return QColor::fromRgb(it->rgb);
}

} // namespace vexa
