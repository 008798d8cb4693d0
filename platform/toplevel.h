#pragma once
// Top-level windows found by their exact title: this program's own frames and, where the
// display can list them (X11), other programs' windows too, minimised ones included. Placement
// and z-order of a found window, with and without activation.

#include <cstdint>
#include <functional>
#include <string>
#include <future>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/window.h"

class QWidget;
struct xcb_connection_t;

namespace wl {

// Flags of SetWindowPos and SetTopLevelPos.
enum SetWindowPosFlags : unsigned {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010,
    SWP_SHOWWINDOW = 0x0040,
};

// One of the program's own top-level windows that places and raises itself (a frame is one):
// the functions below hand such a window's requests to it.
class OwnTopLevel {
public:
    // The outer rectangle on the screen.
    virtual Rect GetWindowRect() const = 0;
    virtual void SetWindowPos(bool toTop, int x, int y, int outerWidth, int outerHeight, unsigned flags) = 0;
    // See RaiseChangesNothing below.
    virtual bool RaiseChangesNothing() const = 0;
    // Whether it asks the window manager to keep it above every window that does not.
    virtual bool IsTopmost() const = 0;

protected:
    ~OwnTopLevel() = default;
};

// Whether a top-level widget of ours is a box or a dialog: a window that is not one of the
// program's frames, a tooltip, a popup, the desktop or a splash screen.
bool IsBox(const QWidget& widget);

struct TopLevel {
    QWidget* own = nullptr;      // one of this program's windows
    std::uint32_t foreign = 0;   // another program's X11 window
    explicit operator bool() const { return own || foreign; }
};

// The topmost window with that title, ours or another program's, in the order the window
// system stacks them; then our windows the display does not list yet.
TopLevel FindTopLevel(const std::string& title);
// The same; `topmost` tells whether the window found is the topmost window the display shows
// (false where the display cannot say).
TopLevel FindTopLevel(const std::string& title, bool& topmost);
// Whether raising the window without activating it, where it is, would change nothing: it is
// one of this program's frames, found as the topmost window the display shows, nothing of the
// program has been shown, hidden or restacked since the frame was last raised, and nothing that
// a raise puts back above the frame (what it owns, open boxes) is shown.
bool RaiseChangesNothing(const TopLevel& w, bool topmost);
// Only other programs' windows (used before this program has any of its own).
TopLevel FindForeignTopLevel(const std::string& title);
// Another program's window of that title, looked for on a connection of its own to the display
// the program will run on, before the program has windows of its own: Run does it, on a thread
// beside other work (the start-up guard's search, while the toolkit loads).
class EarlyTopLevelSearch {
public:
    // Nothing is looked for without a connection.
    EarlyTopLevelSearch(xcb_connection_t* connection, std::string title);
    // Looks, once, on the thread that calls it.
    void Run();
    // What FindTopLevel answers for the title while the program has no window of its own: once
    // Run has looked, its answer where the toolkit runs on that X display, else a search made now.
    TopLevel Result();

private:
    xcb_connection_t* connection_;
    std::string title_;
    std::promise<void> ran_;
    std::shared_future<void> done_;
    std::uint32_t found_ = 0;
    bool searched_ = false;
};

// The ids of the display's top-level windows, bottom to top (client windows, not a window
// manager's frames); empty where there is no X11 display.
std::vector<std::uint32_t> TopLevelsBottomToTop();

// A found window kept for later: ours by its window's handle, so that it names nothing once
// that window has gone (a widget of ours that belongs to no window is not kept).
struct TopLevelHandle {
    WindowHandle own = 0;
    std::uint32_t foreign = 0;
};
TopLevelHandle KeepTopLevel(const TopLevel& w);
// The window the handle names, or none.
TopLevel TopLevelOf(const TopLevelHandle& h);

Rect GetTopLevelRect(const TopLevel& w);
// The top-left corner of the screen that holds the window: the one under its middle, else the
// nearest to it; (0, 0) for no window or no screen.
Point ScreenOrigin(const TopLevel& w);
// The part of that screen free of panels; for no window, the primary screen's.
Rect ScreenWorkArea(const TopLevel& w);
// Makes one of our top-level widgets, not yet shown, transient for another program's window:
// the window manager keeps it above that window, as a box that window owns.
void MakeTransientFor(QWidget& widget, std::uint32_t foreign);
// Puts a top-level widget, not yet shown, in the window group that `leader`'s window leads
// (X11): a window manager or a panel treats the group as one program's windows.
void JoinWindowGroup(QWidget& widget, QWidget& leader);
// The frame a window manager draws around one of our top-level widgets, in the widget's
// pixels (X11: _NET_FRAME_EXTENTS); none where no window manager says.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};
std::optional<FrameExtents> DrawnFrameOf(const QWidget& widget);
// Where the display has one of our top-level widgets' client area, in the widget's pixels
// (X11: asked of the server); none where the display cannot say. The toolkit's own idea can be
// off by the frame: some window managers report the frame's corner as the client's.
std::optional<Point> ClientOriginOnScreen(const QWidget& widget);
// Calls `changed` with the top-level widget of ours whose drawn frame the window manager has
// just set or changed (the window manager may say so after it has mapped the window).
void WatchDrawnFrames(std::function<void(QWidget&)> changed);
// Asks the window manager to keep a shown top-level widget above the windows that do not ask
// it (X11: _NET_WM_STATE_ABOVE); nothing where there is none.
void AskToStayAbove(QWidget& widget);
// Shows a minimised top-level widget of ours again. The toolkit's idea of the window's state can
// lag behind the window manager's (it may still hold the window shown after the manager has
// minimised it): on X11 the window is also mapped, which is how a client asks for a minimised
// window back, and which changes nothing for one that is shown.
void AskToRestore(QWidget& widget);
// flags as SWP_*; toTop puts the window on top of the z-order.
void SetTopLevelPos(const TopLevel& w, bool toTop, int x, int y, int width, int height, unsigned flags);

// Every placement request, as it is made (tests watch the z-order through it).
struct PlacementRequest {
    std::string title;
    bool toTop = false;
    unsigned flags = 0;
    Rect rect;
};
void SetPlacementObserver(std::function<void(const PlacementRequest&)> observer);

}  // namespace wl
