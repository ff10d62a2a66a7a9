// Wheel deltas become whole rows: a notch is always the same distance,
// however finely the device reports it.

#include "widgets/wheel_steps.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexa;

TEST(WheelSteps, DeltasAddUpToRowsPerNotch)
{
    struct Case
    {
        const char *what;
        int rows_per_notch;
        std::vector<int> deltas;
        std::vector<int> rows;  // rows returned after each delta
    };
    const Case cases[] = {
        {"a notch", 3, {120, -120}, {3, -3}},
        {"touchpad eighths of a notch", 3, {15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 1, 0, 0, 1, 0, 1}},
        {"several notches in one event", 3, {-1200}, {-30}},
        {"turning back drops the rest", 3, {30, -30, -30, -30, -30}, {0, 0, -1, -1, -1}},
        {"one unit a notch", 1, {60, 60, 119, 1}, {0, 1, 0, 1}},
        {"rows that do not divide a notch", 7, {60, 60}, {3, 4}},
        {"nothing to do", 3, {0}, {0}},
    };
    for (const Case &c : cases) {
        Wheel_Steps steps;
        std::vector<int> got;
        for (int delta : c.deltas)
            got.push_back(steps.rows(delta, c.rows_per_notch));
        EXPECT_EQ(got, c.rows) << c.what;
    }
}
