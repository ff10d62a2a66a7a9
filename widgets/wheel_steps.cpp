#include "widgets/wheel_steps.h"

namespace vexa {

int Wheel_Steps::rows(int delta, int rows_per_notch)
{
    if (delta == 0 || rows_per_notch <= 0)
        return 0;
    if ((pending_ > 0 && delta < 0) || (pending_ < 0 && delta > 0))
        pending_ = 0;
    // The sum is kept in deltas times rows, so one notch gives exactly
    // rows_per_notch rows and nothing is lost to rounding.
    const long long total = static_cast<long long>(pending_) + static_cast<long long>(delta) * rows_per_notch;
    const long long rows = total / notch;
    pending_ = static_cast<int>(total - rows * notch);
    return static_cast<int>(rows);
}

} // namespace vexa
