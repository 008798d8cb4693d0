#include "platform/screen_put.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace wl {
namespace {

// A part larger than this goes through the toolkit, whose shared memory is then worth its
// answer from the display.
constexpr int kMaxPixels = 128 * 128;
// The length of an image request without its pixels, in the protocol's 4-byte units.
constexpr std::uint32_t kPutHeaderUnits = 6;
constexpr std::uint8_t kPutImage = 72;
constexpr std::uint8_t kGetInputFocus = 43;
// Puts between two looks for what the display sent back on the line: only errors come, of a
// put to a window that went meanwhile, 32 bytes each.
constexpr unsigned kPutsBetweenDrains = 256;
// How long a put waits for a display that takes no more before the line is given up.
constexpr int kFullLineWaitMs = 1000;

// A connection of the puts' own to the display the toolkit draws on, whose socket they write
// their requests to themselves. Through libxcb, every flush first asks the kernel whether the
// socket takes more: for an animation's step, one system call in three. The line carries only
// puts, which have no answer, so nothing but errors ever comes back on it; what goes wrong on it
// (the display gone, a request cut short) ends the line and no more, and the puts go through
// the toolkit's connection again.
struct Line {
    bool tried = false;
    xcb_connection_t* c = nullptr;  // none until the first put, or when the line is not to be had
    int fd = -1;
    std::uint32_t maxRequestUnits = 0;
    unsigned putsSinceDrain = 0;
};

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
    Line line;
};

Drawing& State() {
    static Drawing state;
    return state;
}

void EndLine(Line& line) {
    if (line.c) xcb_disconnect(line.c);
    line.c = nullptr;
    line.fd = -1;
}

// Runs as the application goes, while its connection to the display is still open.
void FreeContexts() {
    Drawing& s = State();
    EndLine(s.line);
    for (const auto& [depth, gc] : s.contexts) xcb_free_gc(s.connection, gc);
    if (!s.contexts.empty()) xcb_flush(s.connection);
    s = Drawing{};
}

// The connection of the running application; none off X. Looked up once per application.
xcb_connection_t* Connection() {
    Drawing& s = State();
    if (s.app != qGuiApp) {
        // The contexts of an earlier application went with its connection.
        EndLine(s.line);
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
            // Made before the line's first put that uses it reaches the display.
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            gc = s.contexts.emplace(t.depth, made).first;
        }
        t.gc = gc->second;
    }
    s.targets.push_back(t);
    return &s.targets.back();
}

// How many whole rows of `part` one image request within `maxRequestUnits` carries; none when
// not even one row fits.
int BandRows(std::uint32_t maxRequestUnits, const QRect& part) {
    const std::uint32_t roomUnits = maxRequestUnits > kPutHeaderUnits ? maxRequestUnits - kPutHeaderUnits : 0;
    const std::uint32_t rows = roomUnits / static_cast<std::uint32_t>(part.width());
    return static_cast<int>(std::min<std::uint32_t>(part.height(), rows));
}

// Copies `rows` rows of `part` of `image`, from its row `top` on, to `to`, one after another.
void CopyBand(std::uint8_t* to, const QImage& image, const QRect& part, int top, int rows) {
    const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(to + y * rowBytes, image.constScanLine(part.top() + top + y) + part.left() * 4, rowBytes);
}

// Writes all of `bytes`, `requests` whole requests, to the line; false, and the line ended,
// when the display is gone or takes nothing for a second (a request cut short would leave the
// rest of the line meaningless).
bool Send(Line& line, const std::uint8_t* bytes, std::size_t length, std::uint64_t requests) {
    while (length > 0) {
        const ssize_t sent = ::send(line.fd, bytes, length, MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            length -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        pollfd room{line.fd, POLLOUT, 0};
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ::poll(&room, 1, kFullLineWaitMs) > 0) continue;
        EndLine(line);
        return false;
    }
    // libxcb counts the requests of the connection it owns, although nothing asks it to answer
    // for this one's: kept right all the same.
    xcb_writev(line.c, nullptr, 0, requests);
    return true;
}

// What the display sent back on the line: errors only, dropped.
void Drain(Line& line) {
    std::uint8_t packets[32 * 16];
    while (::recv(line.fd, packets, sizeof packets, MSG_DONTWAIT) > 0) {
    }
}

// Whether `window`, on the display of `c`, is one of this process's (the toolkit marks every
// top-level window with its process).
bool SameProcessWindow(xcb_connection_t* c, xcb_window_t window) {
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, 11, "_NET_WM_PID"), nullptr);
    const xcb_atom_t pidAtom = atom ? atom->atom : 0;
    std::free(atom);
    if (!pidAtom) return false;
    auto* p = xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const auto pid = static_cast<std::uint32_t>(::getpid());
    const bool ours = p && p->format == 32 && xcb_get_property_value_length(p) == 4 &&
                      *static_cast<const std::uint32_t*>(xcb_get_property_value(p)) == pid;
    std::free(p);
    return ours;
}

// The line, opened at the first put to `window`; none where it cannot be had. It goes to the
// display DISPLAY names, which is the toolkit's only way to one; that it is the toolkit's own
// display is checked on the window, which must be this process's there too.
Line* LineFor(xcb_window_t window) {
    Line& line = State().line;
    if (line.c) return &line;
    if (line.tried) return nullptr;
    line.tried = true;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    std::uint64_t sent = 0;
    if (xcb_connection_has_error(c) || !SameProcessWindow(c, window) ||
        !xcb_take_socket(c, [](void*) {}, nullptr, 0, &sent)) {
        xcb_disconnect(c);
        return nullptr;
    }
    line.c = c;
    line.fd = xcb_get_file_descriptor(c);
    line.maxRequestUnits = xcb_get_setup(c)->maximum_request_length;
    return &line;
}

void PutRequestHeader(std::uint8_t* r, std::uint32_t units, const Target& t, int width, int rows, QPoint at) {
    auto put16 = [](std::uint8_t* to, std::uint16_t v) { std::memcpy(to, &v, 2); };
    r[0] = kPutImage;
    r[1] = XCB_IMAGE_FORMAT_Z_PIXMAP;
    put16(r + 2, static_cast<std::uint16_t>(units));
    std::memcpy(r + 4, &t.id, 4);
    std::memcpy(r + 8, &t.gc, 4);
    put16(r + 12, static_cast<std::uint16_t>(width));
    put16(r + 14, static_cast<std::uint16_t>(rows));
    put16(r + 16, static_cast<std::uint16_t>(static_cast<std::int16_t>(at.x())));
    put16(r + 18, static_cast<std::uint16_t>(static_cast<std::int16_t>(at.y())));
    r[20] = 0;  // left pad
    r[21] = t.depth;
    r[22] = r[23] = 0;
}

// The part put on the line in bands of whole rows; false when the line cannot take them, and
// the part is then the toolkit's connection's to put.
bool PutOnLine(xcb_connection_t* toolkit, const Target& t, const QImage& image, const QRect& part, QPoint at) {
    Line* line = LineFor(t.id);
    if (!line) return false;
    const int rowBytes = part.width() * 4;
    const int bandRows = BandRows(line->maxRequestUnits, part);
    if (bandRows <= 0) return false;
    // What the toolkit sent before goes to the display first; nothing, when it has sent it all.
    xcb_flush(toolkit);
    Drawing& s = State();
    constexpr std::size_t kHeader = kPutHeaderUnits * 4;
    s.pixels.resize(kHeader + static_cast<std::size_t>(rowBytes) * bandRows);
    for (int top = 0; top < part.height(); top += bandRows) {
        const int rows = std::min(bandRows, part.height() - top);
        const std::size_t bytes = kHeader + static_cast<std::size_t>(rowBytes) * rows;
        PutRequestHeader(s.pixels.data(), static_cast<std::uint32_t>(bytes / 4), t, part.width(), rows,
                         QPoint(at.x(), at.y() + top));
        CopyBand(s.pixels.data() + kHeader, image, part, top, rows);
        // A band cut short ends the line; what went before it is on the screen already, and the
        // toolkit's connection puts the whole part again.
        if (!Send(*line, s.pixels.data(), bytes, 1)) return false;
    }
    if (++line->putsSinceDrain >= kPutsBetweenDrains) {
        line->putsSinceDrain = 0;
        Drain(*line);
    }
    return true;
}

}  // namespace

void FinishScreenPuts() {
    Line& line = State().line;
    if (!line.c) return;
    const std::uint8_t ask[4] = {kGetInputFocus, 0, 1, 0};
    if (!Send(line, ask, sizeof ask, 1)) return;
    // Every packet is 32 bytes: errors of earlier puts, then the answer.
    std::uint8_t packet[32];
    std::size_t have = 0;
    for (;;) {
        pollfd in{line.fd, POLLIN, 0};
        if (::poll(&in, 1, kFullLineWaitMs) <= 0) return EndLine(line);
        const ssize_t got = ::recv(line.fd, packet + have, sizeof packet - have, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return EndLine(line);
        have += static_cast<std::size_t>(got);
        if (have < sizeof packet) continue;
        have = 0;
        if (packet[0] == 1) return;
    }
}

bool PutOnScreen(QWindow* window, const QImage& image, const QRect& part, QPoint at) {
    return window && PutOnScreen(window, window->winId(), image, part, at);
}

bool PutOnScreen(QWindow* window, std::uintptr_t nativeId, const QImage& image, const QRect& part, QPoint at) {
    xcb_connection_t* c = Connection();
    if (!c || !window || image.format() != QImage::Format_RGB32 || part.isEmpty() ||
        part.width() * part.height() > kMaxPixels || !image.rect().contains(part))
        return false;
    const Target* t = TargetOf(c, window, static_cast<xcb_window_t>(nativeId));
    if (!t || !t->gc) return false;
    if (PutOnLine(c, *t, image, part, at)) return true;

    // A part is sent in bands of whole rows, each within the longest request the server takes.
    Drawing& s = State();
    const int rowBytes = part.width() * 4;
    const int bandRows = BandRows(s.maxRequestUnits, part);
    if (bandRows <= 0) return false;
    s.pixels.resize(static_cast<std::size_t>(rowBytes) * bandRows);
    for (int top = 0; top < part.height(); top += bandRows) {
        const int rows = std::min(bandRows, part.height() - top);
        CopyBand(s.pixels.data(), image, part, top, rows);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, t->id, t->gc, static_cast<std::uint16_t>(part.width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y() + top), 0, t->depth,
                      static_cast<std::uint32_t>(static_cast<std::size_t>(rowBytes) * rows), s.pixels.data());
    }
    xcb_flush(c);
    return true;
}

}  // namespace wl
