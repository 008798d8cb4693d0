#include "platform/toplevel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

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

bool Viewable(xcb_connection_t* c, xcb_window_t w) {
    XcbReply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &free);
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::string WindowName(xcb_connection_t* c, xcb_window_t w) {
    static const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    std::string name = Property(c, w, netName, utf8);
    if (name.empty()) name = Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    return name;
}

// The candidate top-level windows: the window manager's client list, or without a window
// manager the root's children.
std::vector<xcb_window_t> Candidates(xcb_connection_t* c) {
    std::vector<xcb_window_t> out;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    XcbReply<xcb_get_property_reply_t> list(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096),
                               nullptr),
        &free);
    if (list && list->type != XCB_ATOM_NONE && xcb_get_property_value_length(list.get()) > 0) {
        auto* ids = static_cast<xcb_window_t*>(xcb_get_property_value(list.get()));
        out.assign(ids, ids + xcb_get_property_value_length(list.get()) / 4);
        return out;
    }
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &free);
    if (!tree) return out;
    auto* kids = xcb_query_tree_children(tree.get());
    out.assign(kids, kids + xcb_query_tree_children_length(tree.get()));
    return out;
}

bool IsOwnWindow(xcb_window_t w) {
    for (QWidget* tl : QApplication::topLevelWidgets())
        if (tl->internalWinId() == w) return true;
    return false;
}

}  // namespace

TopLevel FindForeignTopLevel(const std::string& title) {
    xcb_connection_t* c = X11Connection();
    if (!c) return {};
    for (xcb_window_t w : Candidates(c)) {
        if (IsOwnWindow(w)) continue;
        if (WindowName(c, w) == title && Viewable(c, w)) return TopLevel{nullptr, w};
    }
    return {};
}

TopLevel FindTopLevel(const std::string& title) {
    const QString t = QString::fromStdString(title);
    // Frames count from the moment they have a widget, shown or not yet; other widgets of
    // ours (message boxes, the help viewer) only while visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == t && (Window::FromWidget(w) || w->isVisible())) return TopLevel{w, 0};
    return FindForeignTopLevel(title);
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
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    XcbReply<xcb_translate_coordinates_reply_t> tr(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, t.foreign, root, 0, 0), nullptr), &free);
    const int x = tr ? tr->dst_x : g->x, y = tr ? tr->dst_y : g->y;
    return Rect::FromXYWH(x, y, g->width, g->height);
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
