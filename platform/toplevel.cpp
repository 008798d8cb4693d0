#include "platform/toplevel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/frame.h"

namespace wl {
namespace {

xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <class T>
using XcbReply = std::unique_ptr<T, decltype(&free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr), &free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    XcbReply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr), &free);
    if (!r || r->type == XCB_ATOM_NONE) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<size_t>(xcb_get_property_value_length(r.get())));
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

std::string WindowName(xcb_connection_t* c, xcb_window_t w) {
    static const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    std::string name = Property(c, w, netName, utf8);
    if (name.empty()) name = Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    return name;
}

// The ICCCM state a window manager gave the window (1 normal, 3 iconic), 0 when it has none.
std::uint32_t WmState(xcb_connection_t* c, xcb_window_t w) {
    static const xcb_atom_t wmState = Atom(c, "WM_STATE");
    const std::string v = Property(c, w, wmState, wmState);
    if (v.size() < 4) return 0;
    std::uint32_t state;
    std::memcpy(&state, v.data(), 4);
    return state;
}

bool Viewable(xcb_connection_t* c, xcb_window_t w) {
    XcbReply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &free);
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t w) {
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &free);
    if (!tree) return {};
    auto* kids = xcb_query_tree_children(tree.get());
    return {kids, kids + xcb_query_tree_children_length(tree.get())};
}

// The client window inside a window manager's frame: the one that has a WM_STATE.
xcb_window_t ClientIn(xcb_connection_t* c, xcb_window_t frame, int depth = 3) {
    if (WmState(c, frame) != 0 || depth == 0) return frame;
    for (xcb_window_t kid : Children(c, frame))
        if (xcb_window_t client = ClientIn(c, kid, depth - 1); WmState(c, client) != 0) return client;
    return frame;
}

constexpr std::uint32_t kIconicState = 3;

struct Listed {
    xcb_window_t window;
    bool findable;  // shown or minimised, as opposed to a window nobody shows
};

// Every top-level window of the display, bottom to top: the window manager's stacking list,
// in which every window it manages counts, minimised or not; without one the root's children,
// of which those shown or left minimised count.
std::vector<Listed> ListTopLevels(xcb_connection_t* c) {
    std::vector<Listed> out;
    const xcb_window_t root = Root(c);
    XcbReply<xcb_get_property_reply_t> list(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, Atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 4096), nullptr),
        &free);
    if (list && list->type != XCB_ATOM_NONE && xcb_get_property_value_length(list.get()) > 0) {
        auto* ids = static_cast<xcb_window_t*>(xcb_get_property_value(list.get()));
        for (int i = 0; i < xcb_get_property_value_length(list.get()) / 4; ++i) out.push_back({ids[i], true});
        return out;
    }
    for (xcb_window_t w : Children(c, root)) {
        const xcb_window_t client = ClientIn(c, w);
        out.push_back({client, Viewable(c, w) || WmState(c, client) == kIconicState});
    }
    return out;
}

QWidget* OwnWindow(xcb_window_t w) {
    for (QWidget* tl : QApplication::topLevelWidgets())
        if (tl->internalWinId() == w) return tl;
    return nullptr;
}

// Frames count from the moment they have a widget, shown or not yet; other widgets of ours
// (message boxes, the help viewer) only while visible.
bool OwnMatch(QWidget* w, const QString& title) {
    return w->windowTitle() == title && (Window::FromWidget(w) || w->isVisible());
}

// The topmost window with that exact title; this program's windows only when `own`.
TopLevel Search(const std::string& title, bool own) {
    const QString t = QString::fromStdString(title);
    if (xcb_connection_t* c = X11Connection()) {
        const std::vector<Listed> all = ListTopLevels(c);
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (QWidget* mine = OwnWindow(it->window)) {
                if (own && OwnMatch(mine, t)) return TopLevel{mine, 0};
                continue;
            }
            if (it->findable && WindowName(c, it->window) == title) return TopLevel{nullptr, it->window};
        }
    }
    // Ours that the display does not list yet (not made or not mapped), or every one of ours
    // where there is no display to ask.
    if (own)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (OwnMatch(w, t)) return TopLevel{w, 0};
    return {};
}

}  // namespace

std::vector<std::uint32_t> TopLevelsBottomToTop() {
    std::vector<std::uint32_t> ids;
    if (xcb_connection_t* c = X11Connection())
        for (const Listed& l : ListTopLevels(c)) ids.push_back(l.window);
    return ids;
}

TopLevel FindForeignTopLevel(const std::string& title) { return Search(title, false); }

TopLevel FindTopLevel(const std::string& title) { return Search(title, true); }

TopLevelHandle KeepTopLevel(const TopLevel& t) {
    if (!t.own) return {0, t.foreign};
    const Window* w = Window::FromWidget(t.own);
    return {w && w->Widget() == t.own ? w->Handle() : 0, 0};
}

TopLevel TopLevelOf(const TopLevelHandle& h) {
    if (h.foreign) return {nullptr, h.foreign};
    const Window* w = Window::FromHandle(h.own);
    return w && w->Widget() ? TopLevel{w->Widget(), 0} : TopLevel{};
}

Rect GetTopLevelRect(const TopLevel& t) {
    if (t.own) {
        if (auto* f = dynamic_cast<FrameWindow*>(Window::FromWidget(t.own))) return f->GetWindowRect();
        const QRect g = t.own->frameGeometry();
        return Rect::FromXYWH(g.x(), g.y(), g.width(), g.height());
    }
    xcb_connection_t* c = X11Connection();
    if (!c || !t.foreign) return {};
    XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, t.foreign), nullptr), &free);
    if (!g) return {};
    const xcb_window_t root = Root(c);
    XcbReply<xcb_translate_coordinates_reply_t> tr(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, t.foreign, root, 0, 0), nullptr), &free);
    const int x = tr ? tr->dst_x : g->x, y = tr ? tr->dst_y : g->y;
    return Rect::FromXYWH(x, y, g->width, g->height);
}

namespace {

const QScreen* ScreenHolding(const TopLevel& t) {
    if (!t) return nullptr;
    const Rect r = GetTopLevelRect(t);
    const QPoint middle((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    if (const QScreen* screen = QGuiApplication::screenAt(middle)) return screen;
    // A window dragged off every screen belongs to the one it is closest to.
    const QScreen* nearest = nullptr;
    long best = std::numeric_limits<long>::max();
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const long dx = std::max({0, g.left() - middle.x(), middle.x() - g.right()});
        const long dy = std::max({0, g.top() - middle.y(), middle.y() - g.bottom()});
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = s;
        }
    }
    return nearest;
}

Rect FromQRect(const QRect& r) { return Rect::FromXYWH(r.x(), r.y(), r.width(), r.height()); }

}  // namespace

Point ScreenOrigin(const TopLevel& t) {
    const QScreen* screen = ScreenHolding(t);
    return screen ? FromQRect(screen->geometry()).TopLeft() : Point{};
}

Rect ScreenWorkArea(const TopLevel& t) {
    const QScreen* screen = t ? ScreenHolding(t) : QGuiApplication::primaryScreen();
    return screen ? FromQRect(screen->availableGeometry()) : Rect{};
}

namespace {
std::function<void(const PlacementRequest&)>& Observer() {
    static std::function<void(const PlacementRequest&)> observer;
    return observer;
}
}  // namespace

void SetPlacementObserver(std::function<void(const PlacementRequest&)> observer) { Observer() = std::move(observer); }

void SetTopLevelPos(const TopLevel& t, bool toTop, int x, int y, int width, int height, unsigned flags) {
    if (Observer()) {
        std::string title;
        if (t.own) title = t.own->windowTitle().toStdString();
        else if (xcb_connection_t* c = X11Connection()) title = WindowName(c, t.foreign);
        Observer()({title, toTop, flags, Rect::FromXYWH(x, y, width, height)});
    }
    if (t.own) {
        if (auto* f = dynamic_cast<FrameWindow*>(Window::FromWidget(t.own))) {
            f->SetWindowPos(toTop, x, y, width, height, flags);
            return;
        }
        if (!(flags & SWP_NOMOVE)) t.own->move(x, y);
        if (!(flags & SWP_NOSIZE)) t.own->resize(width, height);
        if (flags & SWP_SHOWWINDOW) t.own->show();
        if (toTop && !(flags & SWP_NOZORDER)) {
            t.own->raise();
            if (!(flags & SWP_NOACTIVATE)) t.own->activateWindow();
        }
        return;
    }
    xcb_connection_t* c = X11Connection();
    if (!c || !t.foreign) return;
    std::vector<uint32_t> values;
    uint16_t mask = 0;
    if (!(flags & SWP_NOMOVE)) {
        mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
        values.push_back(static_cast<uint32_t>(x));
        values.push_back(static_cast<uint32_t>(y));
    }
    if (toTop && !(flags & SWP_NOZORDER)) {
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
        values.push_back(XCB_STACK_MODE_ABOVE);
    }
    if (mask) xcb_configure_window(c, t.foreign, mask, values.data());
    if (flags & SWP_SHOWWINDOW) xcb_map_window(c, t.foreign);
    xcb_flush(c);
}

}  // namespace wl
