#pragma once

#include <QString>

namespace vexa {

// Orders texts by Unicode code point. Plain UTF-16 comparison puts
// characters beyond the basic plane (stored as surrogate pairs) before
// U+E000..U+FFFF; this does not.
int compare_code_points(const QString &a, const QString &b);

inline bool code_point_less(const QString &a, const QString &b)
{
    return compare_code_points(a, b) < 0;
}

} // namespace vexa
