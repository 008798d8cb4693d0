#include "platform/cursor_clip.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace wl {

namespace {

// The rectangle in force; the display itself is told through the platform's own means.
std::optional<Rect> clip;

Rect WholeScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->virtualGeometry() : QRect(0, 0, 640, 480);
    return Rect::FromXYWH(r.x(), r.y(), r.width(), r.height());
}

// The rectangle in the X server's own pixels. Windows are placed in pixels of their screen's
// scale; a screen keeps its top-left corner where the server has it and scales from there.
Rect InServerPixels(const Rect& r) {
    const QScreen* screen = QGuiApplication::screenAt(QPoint(r.left, r.top));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen || screen->devicePixelRatio() == 1) return r;
    const qreal scale = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const auto x = [&](int v) { return origin.x() + qRound((v - origin.x()) * scale); };
    const auto y = [&](int v) { return origin.y() + qRound((v - origin.y()) * scale); };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <class Reply>
struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Holds the pointer inside a rectangle on an X server: barriers on its four edges, and an
// active pointer grab confined to an input-only window that covers it.
//
// The grab is a core grab. Qt captures the mouse with a grab of the input extension, which
// the server refuses while the core grab is held and which, when Qt had it first, keeps the
// core grab out: then Qt's grab is handed over to the core grab, which reports the same events
// (this program's windows get theirs as usual; events elsewhere go to the capturing window),
// and is given back when the confinement ends while the capture lasts.
class X11Confinement {
public:
    void Apply(const Rect& r) {
        if (!Connect()) return;
        PlaceFence(r);
        SetBarriers(r);
        active_ = true;
        if (!Grab()) MovePointerInside(r);
        xcb_flush(c_);
    }

    void Release() {
        if (!active_ || X11Connection() != c_) return;
        active_ = false;
        ClearBarriers();
        xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
        xcb_unmap_window(c_, fence_);
        if (QWindow* w = handedOver_.data(); w && QWidget::mouseGrabber()) w->setMouseGrabEnabled(true);
        handedOver_.clear();
        xcb_flush(c_);
    }

    // The grab reports events outside this program's windows to the capturing window.
    void CaptureChanged() {
        if (!active_ || X11Connection() != c_) return;
        Grab();
        xcb_flush(c_);
    }

private:
    bool Connect() {
        xcb_connection_t* c = X11Connection();
        if (!c) return false;
        if (c != c_) {
            // A new connection: what was made on the old one has gone with it.
            c_ = c;
            root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
            fence_ = XCB_NONE;
            barriers_ = {};
            active_ = false;
            barriersAvailable_ = false;
            const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_xfixes_id);
            if (ext && ext->present) {
                // Barriers came with version 5; the server answers to the version asked for.
                Freed<xcb_xfixes_query_version_reply_t> v{
                    xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 5, 0), nullptr)};
                barriersAvailable_ = v && v->major_version >= 5;
            }
        }
        if (fence_ == XCB_NONE) {
            fence_ = xcb_generate_id(c_);
            const std::uint32_t overrideRedirect = 1;
            xcb_create_window(c_, 0, fence_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                              XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        }
        return true;
    }

    // The grab can only confine to a window that is mapped; at the bottom of the stack it
    // takes no clicks from the windows above it.
    void PlaceFence(const Rect& r) {
        const std::uint32_t values[] = {static_cast<std::uint32_t>(r.left), static_cast<std::uint32_t>(r.top),
                                        static_cast<std::uint32_t>(std::max(1, r.Width())),
                                        static_cast<std::uint32_t>(std::max(1, r.Height())), XCB_STACK_MODE_BELOW};
        xcb_configure_window(c_, fence_,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                             values);
        xcb_map_window(c_, fence_);
    }

    void SetBarriers(const Rect& r) {
        ClearBarriers();
        if (!barriersAvailable_) return;
        // Each edge lets the pointer cross inwards only. A barrier on a line stops the pointer
        // on the near side of it, so the right and bottom ones stand on the first pixel outside.
        struct Edge {
            int x1, y1, x2, y2;
            std::uint32_t inwards;
        };
        const std::array<Edge, 4> edges = {{
            {r.left, r.top, r.right, r.top, XCB_XFIXES_BARRIER_DIRECTIONS_POSITIVE_Y},
            {r.left, r.bottom, r.right, r.bottom, XCB_XFIXES_BARRIER_DIRECTIONS_NEGATIVE_Y},
            {r.left, r.top, r.left, r.bottom, XCB_XFIXES_BARRIER_DIRECTIONS_POSITIVE_X},
            {r.right, r.top, r.right, r.bottom, XCB_XFIXES_BARRIER_DIRECTIONS_NEGATIVE_X},
        }};
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const Edge& e = edges[i];
            barriers_[i] = xcb_generate_id(c_);
            xcb_xfixes_create_pointer_barrier(c_, barriers_[i], root_, static_cast<std::uint16_t>(e.x1),
                                              static_cast<std::uint16_t>(e.y1), static_cast<std::uint16_t>(e.x2),
                                              static_cast<std::uint16_t>(e.y2), e.inwards, 0, nullptr);
        }
    }

    void ClearBarriers() {
        for (xcb_xfixes_barrier_t& b : barriers_) {
            if (b != XCB_NONE) xcb_xfixes_delete_pointer_barrier(c_, b);
            b = XCB_NONE;
        }
    }

    static QWindow* CapturingWindow() {
        QWidget* grabber = QWidget::mouseGrabber();
        QWidget* top = grabber ? grabber->window() : nullptr;
        return top ? top->windowHandle() : nullptr;
    }

    std::uint8_t TryGrab() {
        QWindow* capturing = CapturingWindow();
        const xcb_window_t reportTo = capturing ? static_cast<xcb_window_t>(capturing->winId()) : root_;
        const std::uint16_t mask =
            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
        Freed<xcb_grab_pointer_reply_t> reply{xcb_grab_pointer_reply(
            c_,
            xcb_grab_pointer(c_, 1, reportTo, mask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, fence_, XCB_NONE,
                             XCB_CURRENT_TIME),
            nullptr)};
        return reply ? reply->status : std::uint8_t{XCB_GRAB_STATUS_NOT_VIEWABLE};
    }

    bool Grab() {
        std::uint8_t status = TryGrab();
        if (status == XCB_GRAB_STATUS_ALREADY_GRABBED) {
            QWindow* capturing = CapturingWindow();
            if (capturing && capturing->setMouseGrabEnabled(false)) {
                handedOver_ = capturing;
                status = TryGrab();
            }
        }
        return status == XCB_GRAB_STATUS_SUCCESS;
    }

    // Without the grab (another program holds one) the barriers still hold the mouse, but
    // only from inside.
    void MovePointerInside(const Rect& r) {
        Freed<xcb_query_pointer_reply_t> p{xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr)};
        if (!p || r.IsEmpty()) return;
        const int x = std::clamp<int>(p->root_x, r.left, r.right - 1);
        const int y = std::clamp<int>(p->root_y, r.top, r.bottom - 1);
        if (x != p->root_x || y != p->root_y)
            xcb_warp_pointer(c_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t fence_ = XCB_NONE;
    bool barriersAvailable_ = false;
    std::array<xcb_xfixes_barrier_t, 4> barriers_{};
    bool active_ = false;
    QPointer<QWindow> handedOver_;  // whose capture grab the confinement's grab stands in for
};

X11Confinement& X11() {
    static X11Confinement confinement;
    return confinement;
}

}  // namespace

void ClipCursor(const Rect& screenRect) {
    const Rect screen = WholeScreen();
    if (screenRect.left <= screen.left && screenRect.top <= screen.top && screenRect.right >= screen.right &&
        screenRect.bottom >= screen.bottom) {
        FreeCursor();
        return;
    }
    clip = screenRect;
    X11().Apply(InServerPixels(screenRect));
}

void FreeCursor() {
    clip.reset();
    X11().Release();
}

Rect GetClipCursor() { return clip.value_or(WholeScreen()); }

void CursorCaptureChanged() { X11().CaptureChanged(); }

}  // namespace wl
