#pragma once

namespace vexa {

// Turns wheel deltas into whole rows. A wheel notch reports 120; touchpads
// and smooth-scrolling mice report the same distance in many small deltas,
// which are summed here until they make a row, so every device moves the
// same number of rows for the same turn.
class Wheel_Steps
{
public:
    static constexpr int notch = 120;

    // Adds a delta (positive: away from the user) and returns the rows to
    // move now, positive upwards; what is left stays for the next delta.
    // Turning the other way drops what was left.
    int rows(int delta, int rows_per_notch);

    void reset() { pending_ = 0; }

private:
    // What is left of earlier deltas, in deltas times rows per notch.
    int pending_ = 0;
};

} // namespace vexa
