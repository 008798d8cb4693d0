#include "platform/toplevel.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "platform/widget_changes.h"

namespace wl {
namespace {

xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <class T>
using XcbReply = std::unique_ptr<T, decltype(&free)>;

// The atoms the layer uses, interned together: one round trip for all of them, once.
struct Atoms {
    xcb_atom_t netWmName, utf8String, wmState, clientListStacking, clientList, supportingWmCheck, frameExtents,
        netWmState, netWmStateAbove;
};

const Atoms& TheAtoms(xcb_connection_t* c) {
    static const Atoms atoms = [c] {
        const char* names[] = {"_NET_WM_NAME",       "UTF8_STRING",   "WM_STATE",
                               "_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_SUPPORTING_WM_CHECK",
                               "_NET_FRAME_EXTENTS", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(names[i])), names[i]);
        xcb_atom_t got[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i) {
            XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookies[i], nullptr), &free);
            got[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return Atoms{got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7], got[8]};
    }();
    return atoms;
}

using PropertyReply = XcbReply<xcb_get_property_reply_t>;

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type,
                                      std::uint32_t longs = 1024) {
    return xcb_get_property(c, 0, w, prop, type, 0, longs);
}

PropertyReply TakeProperty(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    return PropertyReply(xcb_get_property_reply(c, cookie, nullptr), &free);
}

bool Present(const PropertyReply& r) { return r && r->type != XCB_ATOM_NONE; }

std::string Text(const PropertyReply& r) {
    if (!Present(r)) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<size_t>(xcb_get_property_value_length(r.get())));
}

std::vector<xcb_window_t> Windows(const PropertyReply& r) {
    if (!Present(r) || r->format != 32) return {};
    auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    return {ids, ids + xcb_get_property_value_length(r.get()) / 4};
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// Where a window's top-left corner is on the screen, in the server's pixels.
std::optional<Point> RootOrigin(xcb_connection_t* c, xcb_window_t w) {
    XcbReply<xcb_translate_coordinates_reply_t> tr(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, Root(c), 0, 0), nullptr), &free);
    if (!tr) return std::nullopt;
    return Point{tr->dst_x, tr->dst_y};
}

// A window's name: _NET_WM_NAME (UTF-8), else WM_NAME. Both are asked for at once.
struct NameCookies {
    xcb_get_property_cookie_t net, plain;
};

NameCookies AskName(xcb_connection_t* c, xcb_window_t w) {
    const Atoms& a = TheAtoms(c);
    return {AskProperty(c, w, a.netWmName, a.utf8String), AskProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING)};
}

std::string TakeName(xcb_connection_t* c, NameCookies cookies) {
    std::string name = Text(TakeProperty(c, cookies.net));
    const std::string plain = Text(TakeProperty(c, cookies.plain));
    return name.empty() ? plain : name;
}

void DiscardName(xcb_connection_t* c, NameCookies cookies) {
    xcb_discard_reply(c, cookies.net.sequence);
    xcb_discard_reply(c, cookies.plain.sequence);
}

std::string WindowName(xcb_connection_t* c, xcb_window_t w) { return TakeName(c, AskName(c, w)); }

// The ICCCM state a window manager gave the window (1 normal, 3 iconic), 0 when it has none.
std::uint32_t WmStateOf(const PropertyReply& r) {
    if (!Present(r) || xcb_get_property_value_length(r.get()) < 4) return 0;
    std::uint32_t state;
    std::memcpy(&state, xcb_get_property_value(r.get()), 4);
    return state;
}

constexpr std::uint32_t kIconicState = 3;

struct Listed {
    xcb_window_t window;
    bool findable;  // shown or minimised, as opposed to a window nobody shows
};

// The root's children without a window manager's list, each with the client window inside it
// (a frame's descendant, three levels down at most, that has a WM_STATE; the first that a
// depth-first walk meets). The tree is fetched a level at a time, every request of a level
// sent before any reply is read: a handful of round trips however many windows there are.
struct TreeNode {
    xcb_window_t window;
    std::uint32_t wmState;
    std::vector<std::size_t> kids;  // indexes into the node list
};

std::vector<Listed> WalkTree(xcb_connection_t* c, const xcb_query_tree_reply_t* rootTree) {
    constexpr int kClientDepth = 3;
    const Atoms& a = TheAtoms(c);
    std::vector<TreeNode> nodes;
    std::vector<std::size_t> level;
    if (rootTree) {
        const xcb_window_t* kids = xcb_query_tree_children(rootTree);
        for (int i = 0; i < xcb_query_tree_children_length(rootTree); ++i) {
            level.push_back(nodes.size());
            nodes.push_back(TreeNode{kids[i], 0, {}});
        }
    }
    const std::size_t topCount = nodes.size();
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    for (std::size_t i = 0; i < topCount; ++i) attributes.push_back(xcb_get_window_attributes(c, nodes[i].window));
    for (int depth = 0; depth <= kClientDepth && !level.empty(); ++depth) {
        std::vector<xcb_get_property_cookie_t> states;
        std::vector<xcb_query_tree_cookie_t> trees;
        for (std::size_t n : level) {
            states.push_back(AskProperty(c, nodes[n].window, a.wmState, a.wmState, 2));
            if (depth < kClientDepth) trees.push_back(xcb_query_tree(c, nodes[n].window));
        }
        std::vector<std::size_t> next;
        for (std::size_t i = 0; i < level.size(); ++i) {
            const std::size_t n = level[i];
            nodes[n].wmState = WmStateOf(TakeProperty(c, states[i]));
            if (depth == kClientDepth) continue;
            XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, trees[i], nullptr), &free);
            // A client's own children are never looked at.
            if (!tree || nodes[n].wmState != 0) continue;
            const xcb_window_t* kids = xcb_query_tree_children(tree.get());
            for (int k = 0; k < xcb_query_tree_children_length(tree.get()); ++k) {
                nodes[n].kids.push_back(nodes.size());
                next.push_back(nodes.size());
                nodes.push_back(TreeNode{kids[k], 0, {}});
            }
        }
        level = std::move(next);
    }

    // The client inside node n, `depth` levels still to go: the node itself when it has a
    // WM_STATE or no level is left, else the first kid whose client has one, else the node.
    auto clientIn = [&nodes](auto& self, std::size_t n, int depth) -> std::size_t {
        if (nodes[n].wmState != 0 || depth == 0) return n;
        for (std::size_t kid : nodes[n].kids)
            if (const std::size_t client = self(self, kid, depth - 1); nodes[client].wmState != 0) return client;
        return n;
    };
    std::vector<Listed> out;
    for (std::size_t i = 0; i < topCount; ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> attr(xcb_get_window_attributes_reply(c, attributes[i], nullptr),
                                                         &free);
        const std::size_t client = clientIn(clientIn, i, kClientDepth);
        const bool viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
        out.push_back({nodes[client].window, viewable || nodes[client].wmState == kIconicState});
    }
    return out;
}

// The window manager's list as last read, kept while the window manager says nothing changed
// in it (it tells the root window's listeners when it rewrites the list) and this program has
// asked for no stacking since: a frame kept on top every second then costs no round trip.
struct KeptList {
    const xcb_connection_t* connection = nullptr;
    bool valid = false;
    std::uint64_t stackingAt = 0;
    std::vector<Listed> list;
};

KeptList& Kept() {
    static KeptList kept;
    return kept;
}

// Hears the root window's property changes among the events the toolkit reads.
class ListWatcher final : public QAbstractNativeEventFilter {
public:
    explicit ListWatcher(xcb_connection_t* c) : root_(Root(c)), atoms_(TheAtoms(c)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->window == root_ &&
            (p->atom == atoms_.clientListStacking || p->atom == atoms_.clientList || p->atom == atoms_.supportingWmCheck))
            Kept().valid = false;
        return false;
    }

private:
    xcb_window_t root_;
    Atoms atoms_;
};

// Whether the list's changes are heard: the watcher is installed on the running application.
bool Listening(xcb_connection_t* c) {
    static std::unique_ptr<ListWatcher> watcher;
    static const QCoreApplication* on = nullptr;
    if (!qApp) return false;
    if (on != qApp) {
        watcher = std::make_unique<ListWatcher>(c);
        qApp->installNativeEventFilter(watcher.get());
        on = qApp;
    }
    return true;
}

// Every top-level window of the display, bottom to top: the window manager's stacking list (or
// its plain client list), in which every window it manages counts, minimised or not; without
// one the root's children, of which those shown or left minimised count. An empty list counts
// when a running window manager vouches for it; otherwise the tree is walked.
enum class Listing {
    Read,      // from the display, kept for a later MayKeep where its changes are heard
    MayKeep,   // the list kept from the last reading serves while it is known to be the same
    Alone,     // on a connection of the caller's, touching nothing of the toolkit's: it may still
               // be being made on another thread
};

std::vector<Listed> ListTopLevels(xcb_connection_t* c, Listing how = Listing::Read) {
    const bool alone = how == Listing::Alone;
    KeptList& kept = Kept();
    if (!alone) {
        WatchWidgetChanges();
        if (how == Listing::MayKeep && kept.valid && kept.connection == c && kept.stackingAt == StackingRequests())
            return kept.list;
        kept.valid = false;
    }
    const Atoms& a = TheAtoms(c);
    const xcb_window_t root = Root(c);
    const bool listening = !alone && Listening(c);
    const std::uint64_t stackingAt = alone ? 0 : StackingRequests();
    const auto stackingCookie = AskProperty(c, root, a.clientListStacking, XCB_ATOM_WINDOW, 1 << 16);
    const auto clientsCookie = AskProperty(c, root, a.clientList, XCB_ATOM_WINDOW, 1 << 16);
    const auto checkCookie = AskProperty(c, root, a.supportingWmCheck, XCB_ATOM_WINDOW, 1);
    const auto treeCookie = xcb_query_tree(c, root);
    const auto rootCookie = xcb_get_window_attributes(c, root);
    const PropertyReply stacking = TakeProperty(c, stackingCookie);
    const PropertyReply clients = TakeProperty(c, clientsCookie);
    const PropertyReply check = TakeProperty(c, checkCookie);
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, nullptr), &free);
    XcbReply<xcb_get_window_attributes_reply_t> rootAttributes(xcb_get_window_attributes_reply(c, rootCookie, nullptr),
                                                               &free);

    const PropertyReply& list = Present(stacking) ? stacking : clients;
    const std::vector<xcb_window_t> ids = Windows(list);
    bool trusted = !ids.empty();
    if (!trusted && Present(list)) {
        // The check window names itself while its window manager runs.
        const std::vector<xcb_window_t> checker = Windows(check);
        if (!checker.empty()) {
            const std::vector<xcb_window_t> self =
                Windows(TakeProperty(c, AskProperty(c, checker.front(), a.supportingWmCheck, XCB_ATOM_WINDOW, 1)));
            trusted = !self.empty() && self.front() == checker.front();
        }
    }
    if (trusted) {
        std::vector<Listed> out;
        for (xcb_window_t w : ids) out.push_back({w, true});
        // Kept only where the root's property changes reach this program, as the toolkit asks
        // for them; where they do not, the list is read every time.
        if (listening && rootAttributes && (rootAttributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            kept.connection = c;
            kept.stackingAt = stackingAt;
            kept.list = out;
            kept.valid = true;
        }
        return out;
    }
    return WalkTree(c, tree.get());
}

// The topmost of the listed windows, shown or minimised, with that exact name. Every name is
// asked for at once, topmost first, then read in that order until one matches.
xcb_window_t TopmostNamed(xcb_connection_t* c, const std::vector<Listed>& all, const std::string& title) {
    std::vector<std::pair<xcb_window_t, NameCookies>> asked;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->findable) asked.emplace_back(it->window, AskName(c, it->window));
    xcb_window_t found = 0;
    for (const auto& [window, cookies] : asked) {
        if (found) DiscardName(c, cookies);
        else if (TakeName(c, cookies) == title) found = window;
    }
    return found;
}

// Frames count from the moment they have a widget, shown or not yet; other widgets of ours
// (message boxes, the help viewer) only while visible.
bool OwnMatch(QWidget* w, const QString& title) {
    return w->windowTitle() == title && (Window::FromWidget(w) || w->isVisible());
}

// The topmost window with that exact title; this program's windows only when `own`. `topmost`,
// when given, tells whether it is the topmost window the display shows.
TopLevel Search(const std::string& title, bool own, bool* topmost = nullptr) {
    if (topmost) *topmost = false;
    const QString t = QString::fromStdString(title);
    if (xcb_connection_t* c = X11Connection()) {
        const std::vector<Listed> all = ListTopLevels(c, topmost ? Listing::MayKeep : Listing::Read);
        // The names of every candidate are asked for at once, topmost first, then read in that
        // order until one matches.
        struct Candidate {
            QWidget* mine;
            xcb_window_t window;
            bool findable;
            NameCookies name;
        };
        std::vector<Candidate> candidates;
        // Which listed windows are ours, found in one pass over our top-level widgets.
        std::unordered_map<xcb_window_t, QWidget*> ours;
        for (QWidget* tl : QApplication::topLevelWidgets())
            if (const WId id = tl->internalWinId()) ours.emplace(static_cast<xcb_window_t>(id), tl);
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const auto mine = ours.find(it->window);
            if (mine != ours.end()) candidates.push_back({mine->second, it->window, it->findable, {}});
            else if (it->findable) candidates.push_back({nullptr, it->window, true, AskName(c, it->window)});
        }
        TopLevel found;
        bool shownAbove = false;
        for (const Candidate& k : candidates) {
            if (found) {
                if (!k.mine) DiscardName(c, k.name);
                continue;
            }
            if (k.mine) {
                if (own && OwnMatch(k.mine, t)) found = TopLevel{k.mine, 0};
            } else if (TakeName(c, k.name) == title) {
                found = TopLevel{nullptr, k.window};
            }
            if (found && topmost) *topmost = k.findable && !shownAbove;
            shownAbove = shownAbove || k.findable;
        }
        if (found) return found;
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

bool IsBox(const QWidget& w) {
    if (!w.isWindow() || dynamic_cast<const OwnTopLevel*>(Window::FromWidget(&w))) return false;
    const Qt::WindowType type = w.windowType();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::Desktop && type != Qt::SplashScreen;
}

TopLevel FindForeignTopLevel(const std::string& title) { return Search(title, false); }

EarlyTopLevelSearch::EarlyTopLevelSearch(xcb_connection_t* connection, std::string title)
    : connection_(connection), title_(std::move(title)), done_(ran_.get_future().share()) {}

void EarlyTopLevelSearch::Run() {
    // Touches nothing of the toolkit, which may still be being made meanwhile.
    if (connection_) {
        found_ = TopmostNamed(connection_, ListTopLevels(connection_, Listing::Alone), title_);
        searched_ = true;
    }
    ran_.set_value();
}

TopLevel EarlyTopLevelSearch::Result() {
    done_.wait();
    // Qt reaches X only through DISPLAY here, the display that was searched.
    if (searched_ && X11Connection()) return TopLevel{nullptr, found_};
    return FindTopLevel(title_);
}

TopLevel FindTopLevel(const std::string& title) { return Search(title, true); }

TopLevel FindTopLevel(const std::string& title, bool& topmost) { return Search(title, true, &topmost); }

bool RaiseChangesNothing(const TopLevel& w, bool topmost) {
    if (!topmost || !w.own) return false;
    const Window* window = Window::FromWidget(w.own);
    const auto* own = dynamic_cast<const OwnTopLevel*>(window);
    return own && window->Widget() == w.own && own->RaiseChangesNothing();
}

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
        if (auto* own = dynamic_cast<const OwnTopLevel*>(Window::FromWidget(t.own))) return own->GetWindowRect();
        const QRect g = t.own->frameGeometry();
        return Rect::FromXYWH(g.x(), g.y(), g.width(), g.height());
    }
    xcb_connection_t* c = X11Connection();
    if (!c || !t.foreign) return {};
    XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, t.foreign), nullptr), &free);
    if (!g) return {};
    const Point at = RootOrigin(c, t.foreign).value_or(Point{g->x, g->y});
    return Rect::FromXYWH(at.x, at.y, g->width, g->height);
}

void MakeTransientFor(QWidget& widget, std::uint32_t foreign) {
    if (!foreign || !X11Connection()) return;
    // A window of another client is a foreign window to Qt, and a transient parent like any other.
    QWindow* owner = QWindow::fromWinId(foreign);
    if (!owner) return;
    // It lives as long as the widget: by the time the widget's QObject part goes, its own native
    // window, which points at this one, has gone.
    QObject::connect(&widget, &QObject::destroyed, [owner] { delete owner; });
    widget.winId();
    if (QWindow* w = widget.windowHandle()) w->setTransientParent(owner);
}

void JoinWindowGroup(QWidget& widget, QWidget& leader) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const xcb_window_t id = static_cast<xcb_window_t>(widget.winId());
    const xcb_window_t group = static_cast<xcb_window_t>(leader.window()->winId());
    // WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon x and y, icon mask,
    // window group; only the group is changed.
    constexpr std::uint32_t kWindowGroupHint = 1u << 6;
    std::uint32_t hints[9] = {};
    PropertyReply now = TakeProperty(c, AskProperty(c, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9));
    if (Present(now) && now->format == 32)
        std::memcpy(hints, xcb_get_property_value(now.get()),
                    std::min<size_t>(sizeof hints, static_cast<size_t>(xcb_get_property_value_length(now.get()))));
    hints[0] |= kWindowGroupHint;
    hints[8] = group;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_flush(c);
}

std::optional<FrameExtents> DrawnFrameOf(const QWidget& widget) {
    xcb_connection_t* c = X11Connection();
    const xcb_window_t id = static_cast<xcb_window_t>(widget.internalWinId());
    if (!c || !id) return std::nullopt;
    PropertyReply r = TakeProperty(c, AskProperty(c, id, TheAtoms(c).frameExtents, XCB_ATOM_CARDINAL, 4));
    if (!Present(r) || r->format != 32 || xcb_get_property_value_length(r.get()) != 16) return std::nullopt;
    std::uint32_t v[4];
    std::memcpy(v, xcb_get_property_value(r.get()), sizeof v);
    // The server's pixels are the screen's; the widget's are those over the scale factor.
    const double scale = widget.devicePixelRatioF();
    auto own = [scale](std::uint32_t px) { return static_cast<int>(std::lround(px / scale)); };
    return FrameExtents{own(v[0]), own(v[1]), own(v[2]), own(v[3])};
}

std::optional<Point> ClientOriginOnScreen(const QWidget& widget) {
    xcb_connection_t* c = X11Connection();
    const xcb_window_t id = static_cast<xcb_window_t>(widget.internalWinId());
    if (!c || !id) return std::nullopt;
    const std::optional<Point> at = RootOrigin(c, id);
    if (!at) return std::nullopt;
    const double scale = widget.devicePixelRatioF();
    return Point{static_cast<int>(std::lround(at->x / scale)), static_cast<int>(std::lround(at->y / scale))};
}

namespace {

class DrawnFrameWatcher final : public QAbstractNativeEventFilter {
public:
    DrawnFrameWatcher(xcb_atom_t extents, std::function<void(QWidget&)> changed)
        : extents_(extents), changed_(std::move(changed)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->atom != extents_) return false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() == p->window) {
                // After the toolkit has read the event too.
                QTimer::singleShot(0, w, [this, w] { changed_(*w); });
                break;
            }
        return false;
    }

private:
    xcb_atom_t extents_;
    std::function<void(QWidget&)> changed_;
};

}  // namespace

void WatchDrawnFrames(std::function<void(QWidget&)> changed) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const xcb_atom_t extents = TheAtoms(c).frameExtents;
    if (extents == XCB_ATOM_NONE) return;
    static std::unique_ptr<DrawnFrameWatcher> watcher;
    if (watcher) qApp->removeNativeEventFilter(watcher.get());
    watcher = std::make_unique<DrawnFrameWatcher>(extents, std::move(changed));
    qApp->installNativeEventFilter(watcher.get());
}

void AskToStayAbove(QWidget& widget) {
    xcb_connection_t* c = X11Connection();
    if (!c || !widget.windowHandle()) return;
    const Atoms& atoms = TheAtoms(c);
    // The message a client sends the root window about a mapped window: add, the state, none,
    // from a normal application.
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = static_cast<xcb_window_t>(widget.winId());
    m.type = atoms.netWmState;
    m.data.data32[0] = 1;
    m.data.data32[1] = atoms.netWmStateAbove;
    m.data.data32[3] = 1;
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

void AskToRestore(QWidget& widget) {
    widget.setWindowState(widget.windowState() & ~Qt::WindowMinimized);
    xcb_connection_t* c = X11Connection();
    if (!c || !widget.windowHandle() || !widget.isVisible()) return;
    xcb_map_window(c, static_cast<xcb_window_t>(widget.winId()));
    xcb_flush(c);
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
        if (auto* own = dynamic_cast<OwnTopLevel*>(Window::FromWidget(t.own))) {
            own->SetWindowPos(toTop, x, y, width, height, flags);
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
