#pragma once
// The two overlays of the world time view that can be switched on: fifteen city labels and the
// time-zone grid counted from Greenwich. Both are fixed: they depend on neither the home
// position nor the clock.

#include <array>
#include <string>

#include "platform/geometry.h"

// A city label: the name written white on an opaque black background with its left edge at
// textAt; box is the area that reaches the screen (20 pixels high).
struct CityLabel {
    const char* name;
    wl::Point textAt;
    wl::Rect box;
};

inline constexpr wl::Color kCityTextColour = wl::Rgb(255, 255, 255);
inline constexpr wl::Color kCityBackColour = wl::Rgb(0, 0, 0);
inline constexpr int kCityBoxHeight = 20;

inline constexpr int kCityCount = 15;
// The labels in the order they are drawn. The names are spelt as the view has always shown them.
extern const std::array<CityLabel, kCityCount> kCityLabels;

// One zone of the grid: a white dotted line from top down to bottom (bottom not drawn) and
// the zone's offset from Greenwich written transparently in white with its left edge at
// textAt, in the zone to the left of its line.
struct GridZone {
    int lineX;
    int top;
    int bottom;
    std::string text;
    wl::Point textAt;
};

inline constexpr wl::Color kGridColour = wl::Rgb(255, 255, 255);
inline constexpr int kGridZoneCount = 23;
// Zones -11..11 from west to east.
std::array<GridZone, kGridZoneCount> TimeGrid();
