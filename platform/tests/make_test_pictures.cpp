// Draws the pictures of the window layer's picture tests into the folder it is given:
// bitmaps/<id>.bmp and cursors/<id>.png, as the layer looks resources up.

#include <cstdio>

#include <QDir>
#include <QImage>

#include "test_pictures.h"

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a picture that could not be saved, 0 that all were written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_pictures FOLDER\n");
        return 2;
    }
    using namespace testpictures;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The folders must exist before saving, because QImage::save creates none. mkpath also makes
    // missing parents and accepts folders already there.
    out.mkpath(QStringLiteral("bitmaps"));
    out.mkpath(QStringLiteral("cursors"));

    QImage button(kButtonWidth, kButtonHeight, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) table.push_back(0xff000000u | TableColour(i));
    // The table has to be set before the pixels, since setPixel on an indexed image takes an index
    // and refuses one outside the table.
    button.setColorTable(table);
    for (int y = 0; y < kButtonHeight; ++y)
        for (int x = 0; x < kButtonWidth; ++x) button.setPixel(x, y, static_cast<uint>(ButtonIndex(x, y)));

    QImage trueColour(kTrueColourWidth, kTrueColourHeight, QImage::Format_RGB32);
    for (int y = 0; y < kTrueColourHeight; ++y)
        for (int x = 0; x < kTrueColourWidth; ++x) trueColour.setPixel(x, y, 0xff000000u | TrueColourPixel(x, y));

    QImage cursor(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so everything off the diagonal must be cleared first.
    cursor.fill(Qt::transparent);
    for (int i = 0; i < 32; ++i) cursor.setPixel(i, i, 0xff000000u);

    // The same button is saved under two ids. The first failure skips the remaining saves.
    const bool ok = button.save(out.filePath(QStringLiteral("bitmaps/%1.bmp").arg(kIndexedButton)), "BMP") &&
                    button.save(out.filePath(QStringLiteral("bitmaps/%1.bmp").arg(kSecondButton)), "BMP") &&
                    trueColour.save(out.filePath(QStringLiteral("bitmaps/%1.bmp").arg(kTrueColour)), "BMP") &&
                    cursor.save(out.filePath(QStringLiteral("cursors/%1.png").arg(kCursor)), "PNG");
    return ok ? 0 : 1;
}
