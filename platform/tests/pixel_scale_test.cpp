// Scale factors a user gives Qt are rounded to whole ones, whatever form they come in.

#include <gtest/gtest.h>

#include "platform/pixel_scale.h"

namespace {

TEST(WholeScaleFactors, EveryFactorRoundsToTheNearestWholeOneAndNeverBelowOne) {
    const struct {
        const char* asked;
        const char* rounded;
    } cases[] = {
        {"2", "2"}, {"1.6", "2"}, {"1.5", "2"}, {"1.25", "1"}, {"2.5", "3"}, {"0.4", "1"},
        {"1.5;1;2.6", "2;1;3"}, {"HDMI-1=1.5;DP-2=1", "HDMI-1=2;DP-2=1"},
        // Qt ignores what is no factor; it stays for Qt to ignore.
        {"big", "big"}, {"1.5x", "1.5x"}, {"-1", "-1"}, {"DP-1=", "DP-1="},
    };
    for (const auto& c : cases) EXPECT_EQ(wl::WholeScreenFactors(c.asked), c.rounded) << c.asked;
}

}  // namespace
