/*
 * Holds the city labels as a constant table in window coordinates and builds the time grid afresh
 * on each call by stepping east from the westmost line, leaving the drawing to the caller.
 */
#include "world/world_overlays.h"

namespace {

// Only the pointer to the name is kept, so the name must outlive the label, as a string literal
// does. The box is placed apart from the text: Moscow's starts at x 345, 6 pixels left of its
// text.
constexpr CityLabel City(const char* name, int textX, int textY, int boxX, int boxY, int boxWidth) {
    return {name, {textX, textY}, wl::Rect::FromXYWH(boxX, boxY, boxWidth, kCityBoxHeight)};
}

// The grid's lines stand 24 pixels apart from window x 49, the first label 19 pixels left of
// its line, the lines from y 30 to 260.
constexpr int kGridFirstLineX = 49;
constexpr int kGridLabelLeftOfLine = 19;
constexpr int kGridTop = 30;
constexpr int kGridBottom = 260;
constexpr int kGridLabelY = 1;
constexpr int kGridPitch = 24;
// Must stay in step with kGridZoneCount: 23 zones from -11 put zone 0 at index 11 and end at 11.
constexpr int kGridWestmostZone = -11;

}  // namespace

//                                                 name          text x, y   box x, y, width
const std::array<CityLabel, kCityCount> kCityLabels = {{
    City("Casablanca", 250, 135, 250, 135, 50),
    City("London", 300, 105, 300, 105, 50),
    City("Moscow", 351, 100, 345, 100, 50),
    City("New York", 184, 130, 184, 130, 80),
    City("Tokyo", 520, 140, 520, 140, 50),
    City("Beijing", 470, 130, 470, 130, 60),
    City("Hong Kong", 475, 165, 475, 165, 80),
    City("Madras", 430, 175, 430, 175, 60),
    City("Sydney", 535, 240, 535, 240, 60),
    City("Lima", 170, 200, 170, 200, 50),
    City("Cape Town", 290, 237, 290, 237, 80),
    City("Beunos Aires", 210, 235, 210, 235, 100),
    City("San Francisco", 70, 140, 70, 140, 100),
    City("Vancouver", 65, 105, 65, 105, 70),
    City("Chicago", 140, 125, 140, 125, 50),
}};

std::array<GridZone, kGridZoneCount> TimeGrid() {
    std::array<GridZone, kGridZoneCount> grid;
    for (int k = 0; k < kGridZoneCount; ++k) {
        const int lineX = kGridFirstLineX + kGridPitch * k;
        // For k = 11 the line is at 49 + 24 * 11 = 313 and "0" starts at 294, 5 pixels right of
        // the previous line at 289.
        grid[k] = {lineX, kGridTop, kGridBottom, std::to_string(kGridWestmostZone + k),
                   {lineX - kGridLabelLeftOfLine, kGridLabelY}};
    }
    return grid;
}
