// Draws the view's map with the city labels and the time grid over it, twice enlarged, to
// check by eye that each label lies on its city:
//
//   world_preview <bitmaps-dir> <out.png> [day|night|half]
//
// "half" shows the day map on the left half, as at a sunrise line of 0. The text is an
// approximation of the window's own; only the places matter here.

#include <cstdio>
#include <string>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "world/world_overlays.h"
#include "world/world_time.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: world_preview <bitmaps-dir> <out.png> [day|night|half]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const std::string mode = argc == 4 ? argv[3] : "half";
    const QImage night(dir + "/67.bmp"), day(dir + "/68.bmp");
    if (night.isNull() || day.isNull()) {
        std::fprintf(stderr, "world_preview: cannot read 67.bmp and 68.bmp in %s\n", argv[1]);
        return 1;
    }
    QImage view(kWorldSurfaceSize.cx, kWorldSurfaceSize.cy, QImage::Format_RGB32);
    view.fill(QColor(192, 192, 192));
    QPainter p(&view);
    p.drawImage(kMapLeft, 0, mode == "day" ? day : night);
    if (mode == "half") p.drawImage(kMapLeft, 0, day, 0, 0, kDayWidth, kMapHeight);

    QFont font("Liberation Sans");
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    for (const GridZone& zone : TimeGrid()) {
        p.drawLine(zone.lineX, zone.top, zone.lineX, zone.bottom - 1);
        p.drawText(zone.textAt.x, zone.textAt.y + font.pixelSize(), QString::fromStdString(zone.text));
    }
    for (const CityLabel& city : kCityLabels) {
        const QString name = QString::fromLatin1(city.name);
        const int width = QFontMetrics(font).horizontalAdvance(name);
        p.fillRect(city.textAt.x, city.textAt.y, width, 13, Qt::black);
        p.setPen(Qt::white);
        p.drawText(city.textAt.x, city.textAt.y + 10, name);
    }
    p.end();
    if (!view.scaled(view.size() * 2).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "world_preview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
