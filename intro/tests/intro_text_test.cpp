// The greeting box's greeting by the hour it was opened.

#include "intro/intro_text.h"

#include <gtest/gtest.h>

namespace {

// The rows sit on both sides of the changes at 12 and 18 o'clock and near both ends of the day.
TEST(IntroText, GreetingFollowsTheHourTheBoxWasOpened) {
    struct Case {
        int hours;
        int minutes;
        std::string_view greeting;
    };
    const Case cases[] = {
        {11, 59, "GOOD MORNING."},
        {12, 0, "GOOD AFTERNOON."},
        {17, 59, "GOOD AFTERNOON."},
        {18, 0, "GOOD EVENING."},
        {0, 30, "GOOD MORNING."},
        {23, 59, "GOOD EVENING."},
    };
    for (const Case& c : cases) {
        intro::TimeOfDay openTime;
        openTime.hours = c.hours;
        openTime.minutes = c.minutes;
        // The latest possible second and hundredth show that nothing is rounded up: 11:59:59.99
        // must still give the morning greeting.
        openTime.seconds = 59;
        openTime.hundredths = 99;
        EXPECT_EQ(intro::Greeting(openTime), c.greeting) << c.hours << ":" << c.minutes;
    }
}

}  // namespace
