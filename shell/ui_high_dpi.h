#pragma once

#include <optional>

namespace vexa::ui_high_dpi {

// Applies the Windows DPI method 1 to 4 before any window exists; does
// nothing for 0, other values, or on other systems. For method 4 returns
// the scaling factor in pixels per point that the primary screen asks for.
std::optional<double> main(long long mode);

} // namespace vexa::ui_high_dpi
