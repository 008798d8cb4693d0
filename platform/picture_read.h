#pragma once
// Reading a picture whose format is known: from the program's resources or a user's file.

#include <QImage>
#include <QString>

namespace wl {

// The picture at path read by the reader of that format ("bmp", "png") alone; a null image when
// the file is missing or is not a picture of that format. No other reader is tried: guessing by
// content would load and ask every image plug-in installed, which costs milliseconds at start-up.
// The program's own plain bitmaps and its PNG pictures (":/…") are read without the toolkit,
// whose reader first looks through the plug-ins' descriptions even when told the format.
QImage ReadPicture(const QString& path, const char* format);

}  // namespace wl
