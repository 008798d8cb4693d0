#pragma once
// Frames: top-level windows with a caption that hold one client window, and decorated frames
// that also hold bars on their top or left edge. Sizes and positions are those of a classic
// desktop frame (caption and borders included), so a frame of a given outer size gives its
// client the area that size implies; the real decorations are the window manager's.

#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "platform/toplevel.h"
#include "platform/window.h"

class QCloseEvent;

namespace wl {

class ControlBar;

// Style bits of a frame.
enum WindowStyle : unsigned {
    WS_MAXIMIZEBOX = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_THICKFRAME = 0x00040000,
    WS_SYSMENU = 0x00080000,
    WS_CAPTION = 0x00C00000,
    WS_VISIBLE = 0x10000000,
    WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};

// Classic frame metrics: the caption bar with its bottom line, and the border on each side.
inline constexpr int kCaptionHeight = 19;
inline constexpr int kSizingBorder = 4;
inline constexpr int kFixedBorder = 3;

// A window a frame lays out along its edges (a bar), at the size it asks for.
class FrameDecoration {
public:
    virtual Size DesiredSize() const = 0;

protected:
    ~FrameDecoration() = default;
};

class FrameWindow : public Window, public ClientHolder, public OwnTopLevel {
public:
    // `parent` is the owner (none for a main window). The client is adopted by the frame.
    FrameWindow(Window* parent, std::string caption, Window* client);
    ~FrameWindow() override;

    Window* Client() const { return client_; }
    Window* Owner() const { return Parent(); }

    // Makes this frame the program's main window (the application's, as it takes it): windows
    // without an owner show its icon and open on its screen, and once it has been destroyed
    // `destroyed` runs in place of the frame's own release.
    void BecomeMain(std::function<void()> destroyed);
    // The program's main window, while there is one.
    static FrameWindow* Main();

    unsigned Style() const { return style_; }
    void SetStyle(unsigned style);
    void ModifyStyle(unsigned remove, unsigned add) { SetStyle((style_ & ~remove) | add); }

    // Outer placement before creation, or a move afterwards.
    void SetInitialPlacement(int x, int y, int outerWidth, int outerHeight);
    void SetIconResource(int id);
    // Asks the window manager to keep the frame above other windows (before creation). While
    // such a frame is shown, boxes and dialogs are kept above it the same way.
    void SetTopmost(bool topmost) { topmost_ = topmost; }
    bool IsTopmost() const override { return topmost_; }
    int IconResource() const { return iconId_; }

    Rect GetWindowRect() const override;
    // Places the frame, optionally on top of the z-order; flags as SWP_*.
    void SetWindowPos(bool toTop, int x, int y, int outerWidth, int outerHeight, unsigned flags) override;
    // Shows the frame (and activates it, unless told not to). Raising a frame, here or with
    // SetWindowPos, raises the frames it owns back above it.
    void Show(bool activate = true);
    bool IsVisible() const;
    // Whether a raise without activation would put nothing anywhere else, for a frame that is
    // already the topmost window of the display (see RaiseChangesNothing in toplevel.h).
    bool RaiseChangesNothing() const override;

    // Hands a bar's command to the focused window inside the client, or to the client, and on
    // up the parents to the frame; a command nobody answers is dropped.
    void RouteCommand(int id);
    // Asks the frame to close, as its system menu does: closes when CanClose agrees.
    void CloseWindow();
    bool CanClose() override;

    Size ClientSizeFor(Size outer) const;
    Size OuterSizeFor(Size client) const;
    // Width and height of the decorations around the client.
    Size FrameSize() const;
    // Sizes the client again for the frame the window manager has drawn, once it says which.
    void FitDrawnFrame();
    int BorderWidth() const { return (style_ & WS_THICKFRAME) ? kSizingBorder : kFixedBorder; }

    // The text a bar shows as the tooltip of a button: the hint after the first line break of
    // the string of that number, at most 49 characters.
    virtual std::string GetHintText(int id) const;

    // Decorations (bars) in insertion order.
    const std::vector<std::pair<Window*, bool>>& Decorations() const { return decorations_; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    QWidget* ParentWidget() const override;
    void AfterCreateWidget() override;
    void Destroyed() override;
    void Created() override;
    void AddDecoration(Window* bar, bool left) { decorations_.push_back({bar, left}); }
    void LayoutChildren();
    bool CreatedWithParent() const override { return false; }

private:
    friend class FrameWidget;
    void ClientDestroyed(Window& client) override;
    void ClientDeleted(Window& client) override;
    void OnCloseEvent(QCloseEvent* e);
    void OnActivationChanged(bool active);
    void OnMinimisedChanged(bool minimised);
    // The frames this one owns that are shown and not minimised, bottom to top.
    std::vector<FrameWindow*> ShownOwned() const;
    void OnExposed();
    void ApplyGeometry();
    // Puts the frame's outer corner at `outer`, with a client of that size.
    void PlaceAt(Point outer, Size client);
    void ShowWidget();
    // Raises the frame with what it owns; `activating` when it is also being activated.
    void Raise(bool activating);
    void RaiseWithOwned();
    void KeepBoxesAbove(bool activating);
    void NoteOnTop();
    // The frame that owns this one: the nearest frame above it in the window tree.
    FrameWindow* OwnerFrame() const;

    Window* client_;
    unsigned style_ = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    Rect outer_{};
    int iconId_ = 0;
    bool topmost_ = false;
    bool placeWhenShown_ = false;  // moved while minimised: placed once shown again
    std::optional<FrameExtents> drawn_;  // the window manager's frame, once it has said
    std::vector<std::pair<Window*, bool>> decorations_;  // bar, on the left edge
    bool mapping_ = false;  // shown, and not yet mapped by the window system
    std::uint64_t raisedAt_ = 0;  // the program's stacking requests as this frame was last raised
    std::function<void()> mainDestroyed_;  // set for the main window
    std::vector<WindowHandle> minimisedWith_;  // owned frames minimised because this frame was
    bool minimisedSeen_ = false;  // minimised as this frame last heard
    mutable std::optional<Point> shownAt_;  // the outer corner where the frame was last seen shown
    mutable std::uint64_t readAt_ = 0;  // the widget changes counted when shownAt_ was read off the display
};

// The frame that holds `window` as its client, if any.
FrameWindow* FrameOf(const Window& window);

// A frame with bars along its edges.
class DecoratedFrame : public FrameWindow {
public:
    enum class Location { Top, Left };
    using FrameWindow::FrameWindow;
    // The bar must have been made with this frame as its parent.
    void Insert(Window& decoration, Location where);
};

}  // namespace wl
