#pragma once
// The time arithmetic of the world time view: from the home position and the local clock it
// works out which hour every 24-pixel band of the map shows, where the hour labels and day
// names go and in which colour, which part of the map lies in daylight, and the home time
// text. Nothing here draws; the window draws what these functions return.

#include <array>
#include <string>
#include <vector>

#include "platform/geometry.h"

// ---- Geometry of the view, in window coordinates -------------------------------------------

inline constexpr wl::Size kWorldSurfaceSize{620, 345};
// The map: 570 x 300 at window (25, 0); map x = window x - 25.
inline constexpr int kMapLeft = 25;
inline constexpr int kMapWidth = 570;
inline constexpr int kMapHeight = 300;
// Each hour band is 24 map pixels wide; bands 0..24, the last beyond the map's right edge.
inline constexpr int kBandWidth = 24;
inline constexpr int kBandCount = 25;
// The daylight half of the map is 285 map pixels wide.
inline constexpr int kDayWidth = 285;

// The home marker is a 21 x 21 picture; home x is its map x, home y its window y.
inline constexpr int kMarkerSize = 21;
inline constexpr int kHomeStartX = 200;
inline constexpr int kHomeStartY = 200;

// The three raised panels round the map: rectangle and panel mode, in drawing order.
struct WorldPanel {
    wl::Rect rect;
    int mode;
};
inline constexpr std::array<WorldPanel, 3> kWorldPanels = {{
    {{0, 300, 600, 345}, 0},  // bottom: hour labels and day names
    {{0, 0, 25, 345}, 1},     // left strip
    {{595, 0, 620, 345}, 2},  // right strip
}};

// ---- Fonts and fixed texts ------------------------------------------------------------------

// A font as the view asks for it. Every font of the view is decorative with default pitch and
// otherwise plain.
struct WorldFont {
    const char* face;
    int height;
    int weight;
    int charSet;  // 0 ANSI, 1 default
};
inline constexpr int kWorldFontPitchAndFamily = 0x50;
inline constexpr WorldFont kHourLabelFont{"MS Sans Serif", 10, 0, 0};
inline constexpr WorldFont kHomeTimeFont{"MS Sans Serif", 21, 600, 1};
inline constexpr WorldFont kDisclaimerFont{"MS Sans Serif", 12, 500, 1};
// The city labels and the time grid ask for this face, as they always have.
inline constexpr WorldFont kCityLabelFont{"MS San Serif", 10, 0, 0};
inline constexpr WorldFont kTimeGridFont{"MS San Serif", 11, 0, 0};

inline constexpr wl::Color kEarlierDayColour = wl::Rgb(0, 0, 255);
inline constexpr wl::Color kLaterDayColour = wl::Rgb(0, 0, 0);
inline constexpr wl::Color kCyan = wl::Rgb(0, 255, 255);

inline constexpr wl::Point kHomeTimeAt{45, 270};
inline constexpr wl::Point kDisclaimerAt{300, 280};
inline constexpr const char* kDisclaimer = "Times and locations are only approximate or may be incorrect.";

// ---- Clock input and the layout ---------------------------------------------------------------

// What the view reads from the clock, all at one moment: the local hour 0..23 and minute 0..59
// and today's date with the year in full.
struct WorldClock {
    int hour = 0;
    int minute = 0;
    int day = 1;
    int month = 1;
    int year = 1998;
};

// The band that holds the marker's centre and the centre's pixel offset inside it.
struct HomeBand {
    int band = 0;    // B
    int offset = 0;  // P
};

// One hour label of the bottom panel. The text is written transparently with its left edge at
// textAt; the tick runs from tickFrom down to tickTo, tickTo itself not drawn.
struct HourLabel {
    int band = 0;
    int hour = 0;
    int x = 0;
    bool drawn = false;
    wl::Color colour;
    std::string text;  // the hour, space-padded to two characters
    wl::Point textAt;
    wl::Point tickFrom;
    wl::Point tickTo;
};

// A text to write transparently at a place in a colour.
struct PlacedText {
    std::string text;
    wl::Point at;
    wl::Color colour;
    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

// A span of map columns copied from the day map: map x from mapX, width pixels, full height.
// It lands at window x mapX + kMapLeft.
struct DaySpan {
    int mapX = 0;
    int width = 0;
    friend bool operator==(const DaySpan&, const DaySpan&) = default;
};

struct WorldLayout {
    HomeBand home;
    int minutePixels = 0;      // S: the minutes as pixels less the home offset
    int sunriseLine = 0;       // D: map x of the left edge of the band showing hour 6
    int midnightBand = 0;      // c: first band of the later day
    bool earlierDayIsToday = true;
    std::array<HourLabel, kBandCount> labels;  // by band
    std::vector<DaySpan> daySpans;             // one or two
    PlacedText earlierDayName;                 // at the left, blue
    PlacedText laterDayName;                   // at the right, black
    std::string homeTime;
};

// B and P in single precision: the quotient (home x + 10) / 24 rounded once to a float f,
// B its whole part, P the whole part of (f - B) * 24 taken without rounding again. Because
// of the rounding P is for some positions one less than (home x + 10) mod 24.
HomeBand HomeBandOf(int homeX);

// The hour 0..23 that band b shows when the home band is B and the local hour H.
int HourOfBand(int band, int homeBand, int hour);

// The whole layout for a home x and a clock reading.
WorldLayout ComputeWorldLayout(int homeX, const WorldClock& clock);

// Bands in the order their labels are written: B..24 eastwards, then B - 1 down to 0.
std::vector<int> HourLabelOrder(int homeBand);

// The local time as five characters: "14:30", " 9:05", " 0:07".
std::string HomeTimeText(int hour, int minute);

// Window position of the home marker's top-left corner.
constexpr wl::Point MarkerOrigin(int homeX, int homeY) { return {homeX + kMapLeft, homeY}; }
// The home position that puts the marker's centre under a click at a window position.
constexpr wl::Point HomeForClick(wl::Point window) { return {window.x - kMapLeft - 10, window.y - 10}; }
