/*
 * Checks that colour_from_setting resolves names and hex forms and refuses everything else listed,
 * and that x11_colour_table is in the order its lookup needs.
 */
#include "widgets/x11_colours.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace vexa;

TEST(ColourSettings, NamesAndHexFormsResolve)
{
    // Names match whatever their case or outer blanks. With three digits a channel the first two
    // survive: #123456789 gives 12, 45, 78.
    const struct { const char *setting; const char *expected; } cases[] = {
        {"grey90", "#e5e5e5"},      {"gray90", "#e5e5e5"},     {"LightBlue4", "#68838b"},
        {"light blue", "#add8e6"},  {"  Black ", "#000000"},   {"white", "#ffffff"},
        {"grey50", "#7f7f7f"},      {"#3c9bf7", "#3c9bf7"},    {"#FFE6BA", "#ffe6ba"},
        {"#fff", "#ffffff"},        {"#123456789", "#124578"}, {"DarkSlateGray4", "#528b8b"},
    };
    for (const auto &c : cases) {
        const auto colour = colour_from_setting(QString::fromUtf8(c.setting));
        ASSERT_TRUE(colour.has_value()) << c.setting;
        EXPECT_EQ(colour->name(), QString::fromUtf8(c.expected)) << c.setting;
    }
    for (const char *bad : {"", "#12", "#ggg", "notacolour", "grey101", "灰色"})
        EXPECT_FALSE(colour_from_setting(QString::fromUtf8(bad)).has_value()) << bad;
}

// Strictly ascending in strcmp order, which also rules out a name listed twice.
TEST(ColourSettings, TableIsSortedForLookup)
{
    for (std::size_t i = 1; i < x11_colour_count; ++i)
        EXPECT_LT(std::strcmp(x11_colour_table[i - 1].name, x11_colour_table[i].name), 0) << x11_colour_table[i].name;
}
