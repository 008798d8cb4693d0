#pragma once
// Reading a picture whose format is known: from the program's resources or a user's file.

#include <future>
#include <map>
#include <mutex>
#include <vector>

#include <QImage>
#include <QString>

namespace wl {

// The picture at path read by the reader of that format ("bmp", "png") alone; a null image when
// the file is missing or is not a picture of that format. No other reader is tried: guessing by
// content would load and ask every image plug-in installed, which costs milliseconds at start-up.
// The program's own plain bitmaps and its PNG pictures (":/…") are read without the toolkit,
// whose reader first looks through the plug-ins' descriptions even when told the format.
QImage ReadPicture(const QString& path, const char* format);

// Where the program's own pictures live among its resources: a bitmap, and an icon's sizes.
QString BitmapResource(int id);
std::vector<QString> IconResources(int id);

// The program's own pictures read ahead, on a thread beside other work (the start-up's, while
// the toolkit loads): Run reads them, and while this object lives ReadPicture takes each from
// here, once, waiting for Run if it must. What nobody asks for goes with the object.
class PicturesReadAhead {
public:
    struct Picture {
        QString path;
        const char* format;
    };
    explicit PicturesReadAhead(std::vector<Picture> pictures);
    ~PicturesReadAhead();
    PicturesReadAhead(const PicturesReadAhead&) = delete;
    PicturesReadAhead& operator=(const PicturesReadAhead&) = delete;
    // Reads them all, once, on the thread that calls it.
    void Run();

private:
    friend QImage ReadPicture(const QString& path, const char* format);
    // The picture read for that path, taken away; false when it is not one of these.
    bool Take(const QString& path, QImage& picture);

    const std::vector<Picture> pictures_;
    std::promise<void> ran_;
    std::shared_future<void> done_;
    std::mutex mutex_;
    std::map<QString, QImage> read_;
};

}  // namespace wl
