#include "platform/picture_read.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

#include <QFile>
#include <QImageReader>
#include <png.h>

namespace wl {
namespace {

std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The program's own bitmaps, uncompressed pictures of 4, 8 or 24 bits a pixel stored bottom-up,
// read directly: the toolkit's reader first looks through the descriptions of every image
// plug-in installed. A null image for any other file, which the toolkit then reads.
// Indexed pictures keep their indexes and colour table, as the toolkit's reader gives them.
QImage ReadPlainBitmap(const QByteArray& file) {
    constexpr int kFileHeader = 14, kInfoHeader = 40;
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData());
    const qsizetype size = file.size();
    if (size < kFileHeader + kInfoHeader || p[0] != 'B' || p[1] != 'M') return {};
    const unsigned char* info = p + kFileHeader;
    const std::uint32_t offset = Le(p + 10, 4);
    const std::int32_t width = static_cast<std::int32_t>(Le(info + 4, 4));
    const std::int32_t height = static_cast<std::int32_t>(Le(info + 8, 4));
    const std::uint32_t bits = Le(info + 14, 2);
    if (Le(info, 4) != kInfoHeader || Le(info + 12, 2) != 1 || Le(info + 16, 4) != 0) return {};
    if (bits != 4 && bits != 8 && bits != 24) return {};
    constexpr std::int32_t kLargest = 1 << 14;
    if (width <= 0 || width > kLargest || height <= 0 || height > kLargest) return {};
    const std::uint32_t used = Le(info + 32, 4);
    const std::uint32_t colours = bits == 24 ? 0 : used ? used : 1u << bits;
    if (colours > (1u << bits) || kFileHeader + kInfoHeader + 4 * static_cast<qsizetype>(colours) > size) return {};
    const int rows = height;
    const qsizetype stride = (static_cast<qsizetype>(width) * bits + 31) / 32 * 4;
    if (offset < kFileHeader + kInfoHeader + 4 * colours || offset > size || (size - offset) / stride < rows) return {};
    QImage image(width, rows, bits == 24 ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (image.isNull()) return {};
    if (colours) {
        QList<QRgb> table(colours);
        const unsigned char* entry = info + kInfoHeader;
        for (std::uint32_t i = 0; i < colours; ++i, entry += 4) table[i] = qRgb(entry[2], entry[1], entry[0]);
        image.setColorTable(table);
    }
    for (int y = 0; y < rows; ++y) {
        const unsigned char* src = p + offset + stride * (rows - 1 - y);
        uchar* line = image.scanLine(y);
        if (bits == 24) {
            auto* dst = reinterpret_cast<QRgb*>(line);
            for (int x = 0; x < width; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const unsigned index = bits == 8 ? src[x] : (x % 2 ? src[x / 2] & 0x0f : src[x / 2] >> 4);
            if (index >= colours) return {};  // left to the toolkit's reader
            line[x] = static_cast<uchar>(index);
        }
    }
    return image;
}

// The program's own portable network graphics, read directly for the same reason.
QImage ReadPng(const QByteArray& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.constData(), static_cast<std::size_t>(file.size()))) return {};
    constexpr png_uint_32 kLargest = 1 << 14;
    QImage image;
    if (png.width > 0 && png.width <= kLargest && png.height > 0 && png.height <= kLargest)
        image = QImage(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
    if (image.isNull()) {
        png_image_free(&png);
        return {};
    }
    // Unpremultiplied 8-bit blue, green, red and alpha: the bytes of a 32-bit ARGB pixel here.
    png.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr))
        return {};
    return image;
}

QImage ReadNow(const QString& path, const char* format) {
    // Only the program's resources: a user's file is read with the checks the toolkit's reader makes.
    const bool bmp = std::strcmp(format, "bmp") == 0, png = std::strcmp(format, "png") == 0;
    if ((bmp || png) && path.startsWith(QLatin1String(":/"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QImage();
        const QByteArray bytes = file.readAll();
        if (QImage read = bmp ? ReadPlainBitmap(bytes) : ReadPng(bytes); !read.isNull()) return read;
    }
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image)) return QImage();
    return image;
}

// The pictures read ahead, while they may be asked for.
std::atomic<PicturesReadAhead*> ahead{nullptr};

}  // namespace

QImage ReadPicture(const QString& path, const char* format) {
    QImage picture;
    if (PicturesReadAhead* a = ahead.load(); a && a->Take(path, picture)) return picture;
    return ReadNow(path, format);
}

QString BitmapResource(int id) { return QStringLiteral(":/bitmaps/%1.bmp").arg(id); }

std::vector<QString> IconResources(int id) {
    return {QStringLiteral(":/icons/%1.png").arg(id), QStringLiteral(":/icons/%1-16.png").arg(id)};
}

PicturesReadAhead::PicturesReadAhead(std::vector<Picture> pictures)
    : pictures_(std::move(pictures)), done_(ran_.get_future().share()) {
    ahead.store(this);
}

PicturesReadAhead::~PicturesReadAhead() {
    PicturesReadAhead* self = this;
    ahead.compare_exchange_strong(self, nullptr);
}

void PicturesReadAhead::Run() {
    for (const Picture& p : pictures_) {
        QImage picture = ReadNow(p.path, p.format);
        const std::lock_guard lock(mutex_);
        read_.emplace(p.path, std::move(picture));
    }
    ran_.set_value();
}

bool PicturesReadAhead::Take(const QString& path, QImage& picture) {
    if (std::none_of(pictures_.begin(), pictures_.end(), [&](const Picture& p) { return p.path == path; })) return false;
    done_.wait();
    const std::lock_guard lock(mutex_);
    const auto it = read_.find(path);
    if (it == read_.end()) return false;
    picture = std::move(it->second);
    read_.erase(it);
    return true;
}

}  // namespace wl
