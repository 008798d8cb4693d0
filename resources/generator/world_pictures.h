#pragma once
// The world time view's pictures: the night map 67 and the day map 68, drawn from the land
// outline in world_land.txt beside this file; the home marker 72 with its mask 73; and the
// plane's and the boat's sprites with their masks.

#include <utility>
#include <vector>

#include <QDir>
#include <QImage>

namespace pictures {

// Writes the pictures into root/bitmaps, reading root/generator/world_land.txt, and adds the
// small ones to `drawn` for the contact sheet. False when a file could not be read or written.
bool DrawWorldPictures(const QDir& root, std::vector<std::pair<int, QImage>>& drawn);

}  // namespace pictures
