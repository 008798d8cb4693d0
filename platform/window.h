#pragma once
// The window: a node in the window tree with a response table, a retained surface that holds
// its pixels, window timers, mouse input and a paint hook. Its Qt widget exists between
// Create and Destroy.
//
// A widget outlives its window a little (Qt deletes it once control is back in the event loop),
// so widgets never keep a pointer to their window: on each event they look it up by its handle
// with OwnerOf, which finds nothing once the window is being deleted or has let go of them.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/dc.h"
#include "platform/geometry.h"
#include "platform/message.h"
#include "platform/response_table.h"

class QWidget;

namespace wl {

class BackingStoreBypass;
class Window;

// A number that names a window and can travel to other threads; it never names a later window.
using WindowHandle = std::uint32_t;

// The desktop's own cursors.
enum class SystemCursor { Arrow, Cross };

// What holds a window as its client (a frame does): told when the client has lost its widgets,
// and when the client object itself goes. The window knows nothing more of what holds it.
class ClientHolder {
public:
    virtual void ClientDestroyed(Window& client) = 0;
    virtual void ClientDeleted(Window& client) = 0;

protected:
    ~ClientHolder() = default;
};

class Window : public SurfaceOwner {
public:
    explicit Window(Window* parent, std::string title = {});
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window's widget and its children's, then runs SetupWindow.
    bool Create();
    // Destroys the widgets of this window and its children, running the hooks
    // BeforeDestroyWidget and Destroyed. The object stays; a client window that is destroyed
    // tells what holds it (a frame then closes itself). Deleting a created window takes its widgets down too, but
    // runs no hook: by then the parts of the object that would answer them are gone.
    void Destroy();
    bool IsCreated() const { return widget_ != nullptr; }

    // Hooks.
    virtual void SetupWindow() {}
    // Default: asks every child whether it can close (ignoring the answers) and answers yes.
    virtual bool CanClose();
    virtual void Paint(DC& dc, bool erase, const Rect& rect);
    virtual const char* GetClassName() const { return "WlWindow"; }
    // Sees every input message before the response table does; true swallows it.
    virtual bool PreProcessMsg(const Message&) { return false; }
    virtual const ResponseTableBase* Responses() const { return nullptr; }

    // Runs the message through PreProcessMsg and the response table; false if nobody answered.
    bool Dispatch(const Message& m);
    bool HandlesMessage(const Message& m) const;

    // Tree.
    Window* Parent() const { return parent_; }
    const std::vector<Window*>& Children() const { return children_; }
    Window* ChildWithId(int id) const;
    int Id() const { return id_; }
    void SetId(int id) { id_ = id; }
    // What holds this window as its client, if anything (see FrameOf in frame.h).
    ClientHolder* Holder() const { return holder_; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    // What a screen reader calls the window (a top-level window goes by its title): a button's
    // caption, or the text a window shows as a picture.
    void SetAccessibleName(const std::string& name);
    const std::string& AccessibleName() const { return accessibleName_; }

    // Geometry. Children are placed in their parent's client coordinates.
    void SetPlacement(int x, int y, int w, int h);
    Rect Placement() const { return placement_; }
    Rect GetClientRect() const;
    // The window's screen rectangle (for a frame: its outer rectangle).
    virtual Rect GetWindowRect() const;
    Point ClientToScreen(Point p) const;

    // Painting. Paint runs for an invalidated window when the event loop next paints it, or at
    // once with UpdateWindow. Everything drawn lands in the retained surface.
    void Invalidate(bool erase = true);
    void UpdateWindow();
    bool IsInvalid() const { return invalid_; }
    // The retained pixels. A window keeps none until something draws on it or reads it: until
    // then it shows its background colour, and frames and bars whose client and controls cover
    // them never hold a picture of their own.
    QImage& Surface() override;
    const QImage& Surface() const { return const_cast<Window*>(this)->Surface(); }
    bool HoldsSurface() const { return !surface_.isNull(); }
    // For a window whose Paint draws all it shows from the window's own state, and which draws
    // nowhere else: its pixels are let go once the toolkit has them, and painted again when the
    // toolkit or a reader needs them.
    void SetPaintedAgainWhenNeeded() { paintedAgain_ = true; }
    // For a paint that would copy a finished picture whole onto the window from its top-left
    // corner: the picture becomes the window's pixels instead, saving the copy and the pixels
    // it would be copied onto. Only while the window holds none and the picture, 32-bit, covers
    // it; false otherwise, the picture left as it was, for the paint to copy.
    bool TakePicture(QImage& picture);
    Color Background() const { return background_; }
    void SetBackground(Color c) { background_ = c; }
    // Called by device contexts when they are done with the surface, with the area they drew.
    void SurfaceChanged(const Rect& r) override;
    // Shows that part of the surface on the screen before returning, as drawing made step by
    // step inside one handler needs.
    void ShowSurfaceNow(const Rect& r) override;

    // Window timers, by the window's own ids.
    bool SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool HasTimer(int id) const { return timers_.count(id) != 0; }

    // Mouse capture: mouse messages come here wherever the mouse is. The cursor, when given,
    // is shown wherever the mouse is until the capture ends.
    void SetCapture();
    void SetCapture(SystemCursor cursor);
    void ReleaseCapture();

    // The cursor shown over the window: a cursor resource by number, or 0 for the arrow.
    void SetCursor(int cursorId);

    void SetFocus();
    bool HasFocus() const;
    // Lets Tab and Shift+Tab give the window the keyboard focus (a click does not), so that it
    // hears the keys of Msg::KeyDown; on by default only for controls that take the focus.
    void SetTabFocus(bool on);
    // Whether the window should draw its focus mark: it has the focus, and the keyboard has been
    // used in its top-level window.
    bool ShowsFocusMark() const;

    WindowHandle Handle() const { return handle_; }
    static Window* FromHandle(WindowHandle h);
    // The window of a widget or of the nearest widget above it that belongs to a window.
    static Window* FromWidget(const QWidget* w);
    // The window of that handle while `widget` is still its widget.
    static Window* OwnerOf(WindowHandle h, const QWidget* widget);

    QWidget* Widget() const { return widget_; }

protected:
    // Makes the widget for Create; the default is a plain surface widget.
    virtual QWidget* CreateWidget(QWidget* parentWidget);
    // The Qt parent for this window's widget.
    virtual QWidget* ParentWidget() const;
    // Runs after the widget exists and before children are created.
    virtual void AfterCreateWidget() {}
    // Runs just before the widget is deleted.
    virtual void BeforeDestroyWidget() {}
    // Runs at the end of Create, after SetupWindow.
    virtual void Created() {}
    // Runs after the window and its children lost their widgets.
    virtual void Destroyed() {}
    // Fills the surface with the background before an erasing paint.
    virtual void EraseBackground();
    // For a window painted again when needed: draws on the erased ground what the window shows
    // now, changing nothing; by default its Paint. While CanLetPixelsGo says no, the window
    // keeps its pixels as any other does.
    virtual void PaintShown(DC& dc);
    virtual bool CanLetPixelsGo() { return true; }

    void AddChild(Window* child);
    void RemoveChild(Window* child);
    // Moves `client` under this window, held by `holder` until LetClientGo.
    void TakeClient(Window& client, ClientHolder& holder);
    static void LetClientGo(Window& client) { client.holder_ = nullptr; }
    // False for a window that is made on its own rather than with its parent (a frame owned by
    // another window is made when it is shown).
    virtual bool CreatedWithParent() const { return true; }

private:
    friend class SurfaceWidget;
    void RunPaint();
    // Paints the pixels a window that is painted again when needed let go, without showing
    // them anew: they are what the screen already shows.
    void PaintAgain();
    // Kills the timers and hands the widget to Qt for deletion.
    void ReleaseWidget();
    void ResizeSurface(int w, int h);
    void OnQtTimer(int qtId);

    Window* parent_;
    std::vector<Window*> children_;
    ClientHolder* holder_ = nullptr;
    std::string title_;
    std::string accessibleName_;
    int id_ = 0;
    Rect placement_{};
    QWidget* widget_ = nullptr;
    QImage surface_;
    // The one colour of a window that holds no surface: its background when the window was
    // made or last erased, what the surface would hold if it had been made then.
    Color blank_ = Rgb(255, 255, 255);
    bool sized_ = false;
    bool paintedAgain_ = false;
    bool inPaint_ = false;  // Paint runs: the surface it draws on is not painted again first
    bool paintingAgain_ = false;
    Color background_ = Rgb(255, 255, 255);
    bool invalid_ = false;
    bool eraseOnPaint_ = false;
    bool destroying_ = false;
    std::map<int, int> timers_;  // our id -> Qt timer id
    WindowHandle handle_;
    // Puts drawing made outside a paint on the screen at once; made at the first such drawing.
    std::unique_ptr<BackingStoreBypass> shown_;

};

// The window a handle names while it exists and is a T; null otherwise.
template <class T>
T* WindowOf(WindowHandle h) {
    return dynamic_cast<T*>(Window::FromHandle(h));
}

// Posts a message to a window; safe to call from any thread. A message for a window that has
// gone is dropped.
void PostMessage(WindowHandle target, const Message& m);
// Posts as PostMessage does unless `waiting` says an earlier message posted this way is still
// in the queue; false then. `waiting` is true from the post until the message is taken from the
// queue (delivered, or dropped with its window).
bool PostMessageOnce(WindowHandle target, const Message& m, std::shared_ptr<std::atomic<bool>> waiting);

}  // namespace wl
