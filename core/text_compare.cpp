#include "core/text_compare.h"

namespace vexa {

namespace {
// Moves surrogates above every other code unit, which restores code point
// order for UTF-16.
inline char16_t fixup(char16_t c)
{
    if (c >= 0xD800) {
        if (c >= 0xE000)
            return static_cast<char16_t>(c - 0x800);
        return static_cast<char16_t>(c + 0x2000);
    }
    return c;
}
} // namespace

int compare_code_points(const QString &a, const QString &b)
{
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return fixup(pa[i]) < fixup(pb[i]) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace vexa
