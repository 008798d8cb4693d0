#include "platform/screen_put.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVariant>
#include <QWindow>
#include <xcb/xcb.h>

namespace wl {
namespace {

// A part larger than this goes through the toolkit: one request must stay well inside the
// smallest maximum request length an X server may have.
constexpr int kMaxPixels = 64 * 64;

// The depth of a window is kept on the window itself, with the native id it was read for:
// an id is reused once its window has gone, and a window may get a new one.
constexpr const char* kDepthProperty = "wl_screen_put_depth";

struct Drawing {
    xcb_connection_t* connection = nullptr;
    std::map<std::uint8_t, xcb_gcontext_t> contexts;  // one per depth
};

Drawing& State() {
    static Drawing state;
    return state;
}

// Runs as the application goes, while its connection to the display is still open.
void FreeContexts() {
    Drawing& s = State();
    for (const auto& [depth, gc] : s.contexts) xcb_free_gc(s.connection, gc);
    if (!s.contexts.empty()) xcb_flush(s.connection);
    s = Drawing{};
}

std::optional<std::uint8_t> DepthOf(xcb_connection_t* c, QWindow* window, xcb_window_t id) {
    const QVariant known = window->property(kDepthProperty);
    if (known.isValid() && static_cast<xcb_window_t>(known.toULongLong() >> 8) == id)
        return static_cast<std::uint8_t>(known.toULongLong() & 0xff);
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!g) return std::nullopt;
    const std::uint8_t depth = g->depth;
    std::free(g);
    window->setProperty(kDepthProperty, QVariant::fromValue((static_cast<qulonglong>(id) << 8) | depth));
    return depth;
}

// Whether pixels of this depth are 32 bits, least significant byte first, as a 32-bit RGB
// image holds them in memory on this machine.
bool SameLayout(xcb_connection_t* c, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    std::uint32_t probe = 1;
    if (*reinterpret_cast<unsigned char*>(&probe) != 1) return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth) return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    return false;
}

}  // namespace

bool PutOnScreen(QWindow* window, const QImage& image, const QRect& part, QPoint at) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window || image.format() != QImage::Format_RGB32 || part.isEmpty() ||
        part.width() * part.height() > kMaxPixels || !image.rect().contains(part))
        return false;
    Drawing& s = State();
    if (s.connection != c) {
        // The contexts of an earlier connection went with it.
        s = Drawing{};
        s.connection = c;
        qAddPostRoutine(FreeContexts);
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::optional<std::uint8_t> known = DepthOf(c, window, id);
    if (!known) return false;
    const std::uint8_t depth = *known;
    if (!SameLayout(c, depth)) return false;
    auto gc = s.contexts.find(depth);
    if (gc == s.contexts.end()) {
        const xcb_gcontext_t made = xcb_generate_id(c);
        xcb_create_gc(c, made, id, 0, nullptr);
        gc = s.contexts.emplace(depth, made).first;
    }

    const int rowBytes = part.width() * 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes) * part.height());
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                    image.constScanLine(part.top() + y) + part.left() * 4, rowBytes);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc->second, static_cast<std::uint16_t>(part.width()),
                  static_cast<std::uint16_t>(part.height()), static_cast<std::int16_t>(at.x()),
                  static_cast<std::int16_t>(at.y()), 0, depth, static_cast<std::uint32_t>(pixels.size()),
                  pixels.data());
    xcb_flush(c);
    return true;
}

}  // namespace wl
