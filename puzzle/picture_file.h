#pragma once
// Reading a puzzle picture: the bytes are checked first (bmp_check.h) and only a picture with a
// colour table is decoded: run-length pictures here, only as far as the top-left 440 x 440
// pixels the puzzle uses need, the others by Qt's image reader. The result keeps its colour
// table, from which the window makes the puzzle palette, and is cut to that corner.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "puzzle/bmp_check.h"

namespace puzzle {

struct PuzzlePicture {
    BmpVerdict verdict = BmpVerdict::Unreadable;
    // For a Picture: Format_Indexed8 with its colour table, at most 440 x 440.
    QImage image;
};

PuzzlePicture DecodePuzzlePicture(const QByteArray& file);
// A file, or an embedded resource such as ":/bitmaps/83.bmp".
PuzzlePicture ReadPuzzlePicture(const QString& path);

}  // namespace puzzle
