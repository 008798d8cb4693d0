/*
 * Picks the greeting from the hour alone and checks the version line's length at compile time.
 */
#include "intro/intro_text.h"

namespace intro {

static_assert(kInformationLines[8].text.size() == 96, "the version line is written whole, 96 characters");

std::string_view Greeting(const TimeOfDay& openTime) {
    if (openTime.hours < 12) return "GOOD MORNING.";
    if (openTime.hours < 18) return "GOOD AFTERNOON.";
    return "GOOD EVENING.";
}

}  // namespace intro
