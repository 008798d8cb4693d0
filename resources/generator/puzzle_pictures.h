#pragma once
// The puzzle's own pictures: the default puzzle picture 83 (a 440 x 440 crop of a free
// artwork from a Debian package, reduced to 256 colours) and the drag cursor 11002.

#include <QDir>
#include <QImage>
#include <QString>

namespace pictures {

// Where the artwork of picture 83 is installed by its Debian package.
inline constexpr char kPuzzleArtworkPackage[] = "plasma-workspace-wallpapers";
inline constexpr char kPuzzleArtworkPath[] = "/usr/share/wallpapers/SafeLanding/contents/images/5120x2880.jpg";

// The 440 x 440, 256-colour puzzle picture made from the artwork; a null image when the
// artwork cannot be read.
QImage MakePuzzlePicture(const QImage& artwork);
// Cursor 11002: 32 x 32 with a transparent background; its hot spot is the top-left pixel.
QImage DrawDragCursor();

// Writes bitmaps/83.bmp and cursors/11002.png under root. Without the artwork package the
// committed 83.bmp is kept and a note says so; that is not a failure.
bool MakePuzzlePictures(const QDir& root);

}  // namespace pictures
