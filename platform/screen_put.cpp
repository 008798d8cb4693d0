#include "platform/screen_put.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <xcb/xcb.h>

namespace wl {
namespace {

// The length of an image request without its pixels, in the protocol's 4-byte units.
constexpr std::uint32_t kPutHeaderUnits = 6;

// What a put needs of one window, found once: an animation puts a few pixels many times a
// second, and asking the toolkit and the server each time would cost more than the pixels.
struct Target {
    QPointer<QWindow> window;  // empty once the window has gone
    xcb_window_t id = 0;       // the native window the depth was read for; a window may get a new one
    std::uint8_t depth = 0;
    xcb_gcontext_t gc = 0;  // none when the server keeps this depth's pixels otherwise than the image
};

struct Drawing {
    const QGuiApplication* app = nullptr;
    xcb_connection_t* connection = nullptr;
    std::map<std::uint8_t, xcb_gcontext_t> contexts;  // one per depth whose pixels match an image's
    std::vector<Target> targets;
    std::uint32_t maxRequestUnits = 0;  // the longest request the server takes
    std::vector<std::uint8_t> pixels;  // kept between puts, so that a put allocates nothing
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

// The connection of the running application; none off X. Looked up once per application.
xcb_connection_t* Connection() {
    Drawing& s = State();
    if (s.app != qGuiApp) {
        // The contexts of an earlier application went with its connection.
        s = Drawing{};
        s.app = qGuiApp;
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        s.connection = x11 ? x11->connection() : nullptr;
        if (s.connection) {
            s.maxRequestUnits = xcb_get_maximum_request_length(s.connection);
            qAddPostRoutine(FreeContexts);
        }
    }
    return s.connection;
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

// What a put to `window` needs; none when the server cannot say.
const Target* TargetOf(xcb_connection_t* c, QWindow* window, xcb_window_t id) {
    Drawing& s = State();
    for (const Target& t : s.targets)
        if (t.window == window && t.id == id) return &t;
    // Windows gone, and this one's old native window, are forgotten.
    std::erase_if(s.targets, [window](const Target& t) { return !t.window || t.window == window; });
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!g) return nullptr;
    Target t{window, id, g->depth, 0};
    std::free(g);
    if (SameLayout(c, t.depth)) {
        auto gc = s.contexts.find(t.depth);
        if (gc == s.contexts.end()) {
            const xcb_gcontext_t made = xcb_generate_id(c);
            xcb_create_gc(c, made, id, 0, nullptr);
            gc = s.contexts.emplace(t.depth, made).first;
        }
        t.gc = gc->second;
    }
    s.targets.push_back(t);
    return &s.targets.back();
}

}  // namespace

bool PutOnScreen(QWindow* window, const QImage& image, const QRect& part, QPoint at) {
    return window && PutOnScreen(window, window->winId(), image, part, at);
}

bool PutOnScreen(QWindow* window, std::uintptr_t nativeId, const QImage& image, const QRect& part, QPoint at) {
    xcb_connection_t* c = Connection();
    if (!c || !window || image.format() != QImage::Format_RGB32 || part.isEmpty() ||
        part.width() * part.height() > kPutOnScreenMaxPixels || !image.rect().contains(part))
        return false;
    const Target* t = TargetOf(c, window, static_cast<xcb_window_t>(nativeId));
    if (!t || !t->gc) return false;

    // A part is sent in bands of whole rows, each within the longest request the server takes.
    Drawing& s = State();
    const int rowBytes = part.width() * 4;
    const std::uint32_t roomUnits = s.maxRequestUnits > kPutHeaderUnits ? s.maxRequestUnits - kPutHeaderUnits : 0;
    const int bandRows = std::min<std::uint32_t>(part.height(), roomUnits / static_cast<std::uint32_t>(part.width()));
    if (bandRows <= 0) return false;
    s.pixels.resize(static_cast<std::size_t>(rowBytes) * bandRows);
    for (int top = 0; top < part.height(); top += bandRows) {
        const int rows = std::min(bandRows, part.height() - top);
        for (int y = 0; y < rows; ++y)
            std::memcpy(s.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                        image.constScanLine(part.top() + top + y) + part.left() * 4, rowBytes);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, t->id, t->gc, static_cast<std::uint16_t>(part.width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y() + top), 0, t->depth,
                      static_cast<std::uint32_t>(static_cast<std::size_t>(rowBytes) * rows), s.pixels.data());
    }
    xcb_flush(c);
    return true;
}

}  // namespace wl
