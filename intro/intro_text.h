#pragma once
// What the greeting box writes into its buffer: the greeting for the hour the box was opened,
// the information lines, the version line and the closing line, each at its place. All of it
// is written in "Arial", 15 pixels high, black on light grey.

#include <array>
#include <string_view>

#include "platform/geometry.h"

namespace intro {

// The time of day as the box reads it once at set-up.
struct TimeOfDay {
    int minutes = 0;
    int hours = 0;
    int hundredths = 0;
    int seconds = 0;
};

struct TextLine {
    wl::Point at;  // top-left of the text in the buffer
    std::string_view text;
};

inline constexpr wl::Point kGreetingAt{223, 3};

// "GOOD MORNING." from 0 to 11 o'clock, "GOOD AFTERNOON." from 12 to 17, "GOOD EVENING." after.
std::string_view Greeting(const TimeOfDay& openTime);

inline constexpr int kLineX = 10;
inline constexpr int kFirstLineY = 33;
inline constexpr int kLineSpacing = 21;
constexpr wl::Point InformationLineAt(int index) { return {kLineX, kFirstLineY + index * kLineSpacing}; }

// Lines 1 to 8: what the suite is and what each of its windows does, then line 9, the
// version line, 96 characters that are written whole, spaces and all.
inline constexpr std::array<TextLine, 9> kInformationLines = {{
    {InformationLineAt(0), "Velmora Software Desktop: a calendar, notes, world time, a puzzle and a clock."},
    {InformationLineAt(1), "The desktop opens each window from its bar, tiles them and shows them in turn."},
    {InformationLineAt(2), "The calendar shows fifteen months: click a month, then a day to reach its note."},
    {InformationLineAt(3), "The notes book keeps a note and a coloured flag for every day of the year."},
    {InformationLineAt(4), "The world time view shows day and night, hour bands and cities on a map."},
    {InformationLineAt(5), "The puzzle mixes up a picture in 16, 64 or 100 pieces for you to slide back."},
    {InformationLineAt(6), "The little clock shows the time of day and stays on top of the other windows."},
    {InformationLineAt(7), "This greeting box says hello for the time of day; RUN or EXIT closes it."},
    {InformationLineAt(8),
     "                             Version Number 2.02.  Version date 22 February 1998.               "},
}};

inline constexpr TextLine kClosingLine{{160, 231}, "PRESS BUTTONS AND ENJOY YOURSELF."};

// The buffer is filled with light grey over kBufferFill and copied from its top-left corner to
// kTextCopyAt in the box's client area. The copy is tall enough for the closing line (15 pixel
// font, 17 pixels from ascent to descent) and stops short of the pile of figures below it.
inline constexpr wl::Size kBufferSize{640, 480};
inline constexpr wl::Size kBufferFill{590, 248};
inline constexpr wl::Size kTextCopy{575, 248};
inline constexpr wl::Point kTextCopyAt{2, 9};

inline constexpr const char* kTextFont = "Arial";
inline constexpr int kTextHeight = 15;

}  // namespace intro
