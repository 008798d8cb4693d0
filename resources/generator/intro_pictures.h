#pragma once
// The greeting box's pictures: the six toy figures that fly into the box (26 x 26, only the
// sixteen desktop colours, a light grey border on every side so that a figure moved by one
// pixel wipes its own trail) and the six faces of its two picture buttons (122 x 82).

#include <utility>
#include <vector>

#include <QDir>
#include <QImage>

namespace pictures {

// Draws the twelve pictures into root/bitmaps and adds each to `drawn`, for the contact sheet.
bool MakeIntroPictures(const QDir& root, std::vector<std::pair<int, QImage>>& drawn);

}  // namespace pictures
