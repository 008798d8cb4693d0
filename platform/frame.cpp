#include "platform/frame.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QTimer>
#include <QWindow>

#include "platform/accessibility.h"
#include "platform/keyboard.h"
#include "platform/resources.h"
#include "platform/stays_on_top.h"
#include "platform/surface_widget.h"
#include "platform/toplevel.h"
#include "platform/widget_changes.h"

namespace wl {
namespace {

// The frames from bottom to top in the order the layer asked for them to be stacked. A window
// manager may stack a window that is still being mapped on top of those raised after it (it
// activates the window once it is mapped): this order is what such a window is held to.
std::vector<WindowHandle>& StackingOrder() {
    static std::vector<WindowHandle> order;
    return order;
}

void Forget(WindowHandle h) { std::erase(StackingOrder(), h); }

// Puts windows in the order the display stacks them, bottom to top; as they are where the
// display cannot tell.
template <class T, class WidgetOf>
void SortAsStacked(std::vector<T>& windows, WidgetOf widgetOf) {
    const std::vector<std::uint32_t> screen = TopLevelsBottomToTop();
    auto place = [&](const T& w) {
        auto it = std::find(screen.begin(), screen.end(), widgetOf(w)->internalWinId());
        return it == screen.end() ? screen.size() : static_cast<size_t>(it - screen.begin());
    };
    std::stable_sort(windows.begin(), windows.end(), [&](const T& a, const T& b) { return place(a) < place(b); });
}

std::vector<FrameWindow*> FramesBottomToTop() {
    std::vector<FrameWindow*> frames;
    for (WindowHandle h : StackingOrder())
        if (auto* f = dynamic_cast<FrameWindow*>(Window::FromHandle(h))) frames.push_back(f);
    return frames;
}

}  // namespace

// The top-level widget of a frame.
class FrameWidget final : public SurfaceWidget {
public:
    FrameWidget(FrameWindow* frame, QWidget* owner, Qt::WindowFlags flags) : SurfaceWidget(frame, owner, flags) {}

    // Hears when the window system has mapped the widget's window; call before showing it.
    void WatchExposure() {
        if (!windowHandle()) create();
        if (QWindow* w = windowHandle(); w && !watching_) {
            w->installEventFilter(this);
            watching_ = true;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
            if (FrameWindow* frame_ = Frame()) frame_->OnExposed();
        return SurfaceWidget::eventFilter(watched, e);
    }
    bool focusNextPrevChild(bool next) override { return FocusNextPart(this, next); }
    void closeEvent(QCloseEvent* e) override {
        if (FrameWindow* frame_ = Frame()) frame_->OnCloseEvent(e);
        else e->accept();
    }
    void resizeEvent(QResizeEvent* e) override {
        SurfaceWidget::resizeEvent(e);
        if (FrameWindow* frame_ = Frame()) frame_->LayoutChildren();
    }
    void changeEvent(QEvent* e) override {
        FrameWindow* frame_ = Frame();
        if (frame_ && e->type() == QEvent::ActivationChange) frame_->OnActivationChanged(isActiveWindow());
        // A window manager may maximise any window it can resize (openbox does): a frame
        // without a maximise box goes straight back.
        if (frame_ && e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized) &&
            !(frame_->Style() & WS_MAXIMIZEBOX))
            QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
        // The event's old state is the toolkit window's, which can differ from the widget's:
        // the frame compares with what it last saw.
        if (frame_ && e->type() == QEvent::WindowStateChange) frame_->OnMinimisedChanged(isMinimized());
        SurfaceWidget::changeEvent(e);
    }

private:
    FrameWindow* Frame() const { return dynamic_cast<FrameWindow*>(Owner()); }
    bool watching_ = false;
};

FrameWindow::FrameWindow(Window* parent, std::string caption, Window* client)
    : Window(parent, std::move(caption)), client_(client) {
    // The client moves under the frame, as a frame's client window does.
    if (client_) TakeClient(*client_, *this);
}

namespace {
FrameWindow* mainFrame = nullptr;
}

FrameWindow::~FrameWindow() {
    Forget(Handle());
    if (mainFrame == this) mainFrame = nullptr;
    if (client_) LetClientGo(*client_);
}

FrameWindow* FrameOf(const Window& window) { return dynamic_cast<FrameWindow*>(window.Holder()); }

void FrameWindow::SetStyle(unsigned style) {
    style_ = style;
    if (Widget()) ApplyGeometry();
}

void FrameWindow::SetInitialPlacement(int x, int y, int outerWidth, int outerHeight) {
    outer_ = Rect::FromXYWH(x, y, outerWidth, outerHeight);
    if (Widget()) ApplyGeometry();
}

void FrameWindow::SetIconResource(int id) {
    iconId_ = id;
    if (Widget()) Widget()->setWindowIcon(LoadIcon(id));
    // Windows without an owner to take an icon from (the greeting box) show the main window's.
    if (mainFrame == this) QApplication::setWindowIcon(LoadIcon(id));
}

void FrameWindow::BecomeMain(std::function<void()> destroyed) {
    mainFrame = this;
    mainDestroyed_ = std::move(destroyed);
    if (iconId_) QApplication::setWindowIcon(LoadIcon(iconId_));
}

FrameWindow* FrameWindow::Main() { return mainFrame; }

Size FrameWindow::ClientSizeFor(Size outer) const {
    const Size frame = FrameSize();
    return {std::max(1, outer.cx - frame.cx), std::max(1, outer.cy - frame.cy)};
}

Size FrameWindow::OuterSizeFor(Size client) const {
    const Size frame = FrameSize();
    return {client.cx + frame.cx, client.cy + frame.cy};
}

Size FrameWindow::FrameSize() const {
    // The frame the window manager draws, once it has said; the classic one until then and
    // where there is no window manager. A frame thicker than the classic one (metacity's title)
    // does not take room from the client, whose pictures are laid out for the classic area: the
    // window is larger than asked instead.
    const int b = BorderWidth();
    const Size classic{2 * b, 2 * b + kCaptionHeight};
    if (!drawn_) return classic;
    return {std::min(classic.cx, drawn_->left + drawn_->right), std::min(classic.cy, drawn_->top + drawn_->bottom)};
}

QWidget* FrameWindow::ParentWidget() const {
    // An owned frame stays above its owner's top-level window and goes with it.
    Window* owner = Parent();
    if (!owner || !owner->Widget()) return nullptr;
    return owner->Widget()->window();
}

namespace {

void WatchFramesDrawn() {
    static const bool watching = [] {
        WatchDrawnFrames([](QWidget& w) {
            if (auto* f = dynamic_cast<FrameWindow*>(Window::FromWidget(&w)); f && f->Widget() == &w)
                f->FitDrawnFrame();
        });
        return true;
    }();
    (void)watching;
}

}  // namespace

QWidget* FrameWindow::CreateWidget(QWidget*) {
    WatchFramesDrawn();
    // An owned frame is not made transient for its owner: a window manager may minimise a whole
    // transient family when one of it is minimised (openbox does). It joins its owner's window
    // group instead, and the layer keeps it above its owner (OnActivationChanged).
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (style_ & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint;
    if (style_ & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (style_ & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    if (topmost_) {
        flags |= Qt::WindowStaysOnTopHint;
        KeepBoxesAboveTopmostFrames();
    }
    auto* w = new FrameWidget(this, nullptr, flags);
    SetAccessibleRole(w, AccessibleRole::Window);
    w->setWindowTitle(QString::fromStdString(Title()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void FrameWindow::AfterCreateWidget() {
    if (iconId_) Widget()->setWindowIcon(LoadIcon(iconId_));
    ApplyGeometry();
    // Only once it is placed: the group is set on the native window, and a native window made
    // before the placement would be placed by its client's corner, not its frame's.
    if (QWidget* owner = ParentWidget()) JoinWindowGroup(*Widget(), *owner);
    // Mapped before its bars and client are built: the window manager puts the frame on the
    // screen meanwhile, and the first paint, which waits for the event loop, shows them all.
    if (style_ & WS_VISIBLE) ShowWidget();
}

void FrameWindow::ApplyGeometry() {
    QWidget* w = Widget();
    const Size client = ClientSizeFor({outer_.Width(), outer_.Height()});
    if (style_ & WS_THICKFRAME) {
        w->setMinimumSize(1, 1);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        w->setFixedSize(client.cx, client.cy);
    }
    PlaceAt({outer_.left, outer_.top}, client);
    LayoutChildren();
}

void FrameWindow::PlaceAt(Point outer, Size client) {
    QWidget* w = Widget();
    // Once the frame the window manager draws is known, the client is placed inside it by this
    // frame's own reckoning: the toolkit's idea of the frame can be off (fluxbox reports the
    // frame's corner as the client's), and a move reckoned from it would put the window a frame
    // away from where it was asked.
    if (drawn_) {
        w->setGeometry(outer.x + drawn_->left, outer.y + drawn_->top, client.cx, client.cy);
    } else {
        w->move(outer.x, outer.y);
        w->resize(client.cx, client.cy);
    }
}

void FrameWindow::FitDrawnFrame() {
    // A minimised window has no frame on the screen, and the toolkit would place it as if it
    // had none: it is fitted once it is back.
    if (Widget()->isMinimized()) return;
    const std::optional<FrameExtents> drawn = DrawnFrameOf(*Widget());
    if (!drawn || drawn == drawn_ || *drawn == FrameExtents{}) return;
    // The outer size stays the one asked for; the window stays where it is, at first where it
    // was placed (the toolkit may have put the client there before the frame was known).
    const Rect now = GetWindowRect();
    const Point at = drawn_ ? Point{now.left, now.top} : Point{outer_.left, outer_.top};
    drawn_ = drawn;
    readAt_ = 0;
    const Size client = ClientSizeFor({now.Width(), now.Height()});
    if (!(style_ & WS_THICKFRAME)) Widget()->setFixedSize(client.cx, client.cy);
    PlaceAt(at, client);
    LayoutChildren();
}

void FrameWindow::LayoutChildren() {
    if (!Widget()) return;
    Rect area = GetClientRect();
    for (auto& [bar, left] : decorations_) {
        const auto* decoration = dynamic_cast<const FrameDecoration*>(bar);
        const Size want = decoration ? decoration->DesiredSize() : Size{24, 24};
        if (left) {
            bar->SetPlacement(area.left, area.top, want.cx, area.Height());
            area.left += want.cx;
        } else {
            bar->SetPlacement(area.left, area.top, area.Width(), want.cy);
            area.top += want.cy;
        }
    }
    if (client_) client_->SetPlacement(area.left, area.top, std::max(1, area.Width()), std::max(1, area.Height()));
}

Rect FrameWindow::GetWindowRect() const {
    if (!Widget()) return outer_;
    Point at{Widget()->pos().x(), Widget()->pos().y()};
    const QWindow* native = Widget()->windowHandle();
    if (native && native->isExposed()) {
        // Once the window manager has framed the window, the display says where it is: the
        // toolkit believes what the manager reports, and some managers (fluxbox) report the
        // frame's corner as the client's, so that a window read and put back would move by its
        // frame. It is asked again only after a widget of the program has moved or changed (a
        // frame kept on top every second then costs no round trip).
        if (drawn_) {
            WatchWidgetChanges();
            if (shownAt_ && readAt_ == WidgetLayoutChanges()) {
                at = *shownAt_;
            } else if (const std::optional<Point> client = ClientOriginOnScreen(*Widget())) {
                at = {client->x - drawn_->left, client->y - drawn_->top};
                readAt_ = WidgetLayoutChanges();
            }
        }
        shownAt_ = at;
    } else if (placeWhenShown_) {
        at = {outer_.left, outer_.top};
    } else if (shownAt_) {
        // Off the screen (minimised) a window is where it was last seen: a manager may park
        // the client of a minimised window elsewhere meanwhile (fluxbox, at its frame's corner).
        at = *shownAt_;
    }
    const Size o = OuterSizeFor({Widget()->width(), Widget()->height()});
    return Rect::FromXYWH(at.x, at.y, o.cx, o.cy);
}

void FrameWindow::SetWindowPos(bool toTop, int x, int y, int outerWidth, int outerHeight, unsigned flags) {
    const Rect now = GetWindowRect();
    if (flags & SWP_NOMOVE) { x = now.left; y = now.top; }
    if (flags & SWP_NOSIZE) { outerWidth = now.Width(); outerHeight = now.Height(); }
    outer_ = Rect::FromXYWH(x, y, outerWidth, outerHeight);
    QWidget* w = Widget();
    if (!w) return;
    // A minimised window's frame is not known to the toolkit (it is placed as if it had none):
    // it is placed once it is back on the screen, and not at all where it stays.
    if (!w->isMinimized()) ApplyGeometry();
    else if (outer_ != now) placeWhenShown_ = true;
    if (flags & SWP_SHOWWINDOW) ShowWidget();
    if (toTop && !(flags & SWP_NOZORDER)) {
        Raise(!(flags & SWP_NOACTIVATE));
        if (!(flags & SWP_NOACTIVATE)) w->activateWindow();
    }
}

void FrameWindow::Show(bool activate) {
    QWidget* w = Widget();
    if (!w) return;
    if (!activate) w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    ShowWidget();
    w->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (activate) {
        Raise(true);
        w->activateWindow();
    }
}

void FrameWindow::ShowWidget() {
    QWidget* w = Widget();
    if (w->isVisible()) {
        // A minimised frame is still visible to Qt: showing it restores it, where it was.
        AskToRestore(*w);
        return;
    }
    static_cast<FrameWidget*>(w)->WatchExposure();
    // A window is mapped on top of its siblings.
    mapping_ = true;
    NoteOnTop();
    w->show();
}

void FrameWindow::NoteOnTop() {
    Forget(Handle());
    StackingOrder().push_back(Handle());
}

void FrameWindow::Raise(bool activating) {
    WatchWidgetChanges();
    RaiseWithOwned();
    KeepBoxesAbove(activating);
    raisedAt_ = StackingRequests();
}

bool FrameWindow::RaiseChangesNothing() const {
    const QWidget* w = Widget();
    if (!w || !w->isVisible() || w->isMinimized() || mapping_ || raisedAt_ != StackingRequests()) return false;
    // A box or a dialog, and a frame this one owns, go back above it when it is raised.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (!other->isVisible()) continue;
        if (IsBox(*other)) return false;
        if (const auto* frame = dynamic_cast<const FrameWindow*>(Window::FromWidget(other)); frame && frame->OwnerFrame() == this)
            return false;
    }
    return true;
}

void FrameWindow::RaiseWithOwned() {
    Widget()->raise();
    NoteOnTop();
    // Without a window manager nothing keeps owned frames above their owner: what this frame
    // owns goes back above it, in the order it had on the screen.
    std::vector<FrameWindow*> owned = ShownOwned();
    if (owned.size() > 1) SortAsStacked(owned, [](const FrameWindow* f) { return f->Widget(); });
    for (FrameWindow* f : owned) f->RaiseWithOwned();
    // Owned windows that are not frames (dialogs) go on top of all that.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->parentWidget() == Widget() && w->isVisible() && !dynamic_cast<FrameWindow*>(Window::FromWidget(w)))
            w->raise();
}

void FrameWindow::KeepBoxesAbove(bool activating) {
    // Dialogs, message boxes and the help window are what the user is answering or reading: a
    // frame raised by a timer (the clock every second, tiling, cycling) never covers them. A
    // frame the user brings to the top covers all but those that wait for an answer.
    std::vector<QWidget*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !IsBox(*w)) continue;
        if (activating && !w->isModal()) continue;
        boxes.push_back(w);
    }
    if (boxes.size() > 1) SortAsStacked(boxes, [](QWidget* w) { return w; });
    // A window manager raises an owned window with its owner and everything else the owner owns
    // (openbox does), which would cover a box without an owner raised before it: owned boxes go
    // first.
    std::stable_partition(boxes.begin(), boxes.end(), [](QWidget* w) { return w->parentWidget() != nullptr; });
    for (QWidget* w : boxes) w->raise();
}

std::vector<FrameWindow*> FrameWindow::ShownOwned() const {
    std::vector<FrameWindow*> owned;
    for (FrameWindow* f : FramesBottomToTop())
        if (f->OwnerFrame() == this && f->IsVisible() && !f->Widget()->isMinimized()) owned.push_back(f);
    return owned;
}

void FrameWindow::OnMinimisedChanged(bool minimised) {
    if (minimised == minimisedSeen_) return;
    minimisedSeen_ = minimised;
    // What a frame owns is hidden while it is minimised, and comes back with it.
    if (minimised) {
        // Heard once the events at hand are handled: just after the program has asked for this
        // frame back, the toolkit may still read the minimised state the window manager had
        // before, and then the shown one.
        QTimer::singleShot(0, Widget(), [this] {
            if (!minimisedSeen_) return;
            for (FrameWindow* f : ShownOwned()) {
                minimisedWith_.push_back(f->Handle());
                f->Widget()->showMinimized();
            }
        });
        return;
    }
    for (WindowHandle h : std::exchange(minimisedWith_, {}))
        if (auto* f = dynamic_cast<FrameWindow*>(Window::FromHandle(h)); f && f->IsVisible()) AskToRestore(*f->Widget());
}

FrameWindow* FrameWindow::OwnerFrame() const {
    for (Window* w = Parent(); w; w = w->Parent())
        if (auto* f = dynamic_cast<FrameWindow*>(w)) return f;
    return nullptr;
}

void FrameWindow::OnExposed() {
    if (placeWhenShown_ && !Widget()->isMinimized()) {
        placeWhenShown_ = false;
        ApplyGeometry();
    }
    // The window manager has framed the window by now: the client is sized again so that the
    // outer size is the one asked for.
    if (!mapping_) return;
    mapping_ = false;
    FitDrawnFrame();
    // Whatever was stacked above this frame while it was being mapped goes back above it.
    const std::vector<FrameWindow*> frames = FramesBottomToTop();
    auto self = std::find(frames.begin(), frames.end(), this);
    if (self == frames.end()) return;
    for (auto it = self + 1; it != frames.end(); ++it)
        if ((*it)->IsVisible()) (*it)->Widget()->raise();
}

bool FrameWindow::IsVisible() const { return Widget() && Widget()->isVisible(); }

std::string FrameWindow::GetHintText(int id) const {
    return ShownHint(LoadString(id));
}

void FrameWindow::RouteCommand(int id) {
    Message m;
    m.kind = Msg::Command;
    m.id = id;
    Window* start = client_;
    if (QWidget* fw = Widget() ? Widget()->focusWidget() : nullptr) {
        Window* focused = Window::FromWidget(fw);
        for (Window* w = focused; w; w = w->Parent())
            if (w == client_) { start = focused; break; }
    }
    for (Window* w = start; w; w = w->Parent()) {
        if (w->Dispatch(m)) return;
        if (w == this) return;
    }
}

bool FrameWindow::CanClose() { return client_ ? client_->CanClose() : true; }

void FrameWindow::CloseWindow() {
    if (!Widget()) return;
    if (!CanClose()) return;
    Destroy();
}

void FrameWindow::Created() {
    if (style_ & WS_VISIBLE) Show(true);
}

void FrameWindow::Destroyed() {
    Forget(Handle());
    if (mainDestroyed_) {
        mainDestroyed_();
        return;
    }
    // A closed companion frame is released with its client once control is back in the loop.
    if (Parent()) {
        const WindowHandle h = Handle();
        QTimer::singleShot(0, qApp, [h] { delete Window::FromHandle(h); });
    }
}

void FrameWindow::OnCloseEvent(QCloseEvent* e) {
    // The widget must outlive its own close event, so the frame is taken down afterwards.
    e->ignore();
    const WindowHandle h = Handle();
    QTimer::singleShot(0, qApp, [h] {
        if (auto* f = dynamic_cast<FrameWindow*>(Window::FromHandle(h))) f->CloseWindow();
    });
}

void FrameWindow::ClientDestroyed(Window& client) {
    if (&client != client_) return;
    // A frame whose client has gone closes itself.
    Destroy();
}

void FrameWindow::ClientDeleted(Window& client) {
    if (&client == client_) client_ = nullptr;
}

void FrameWindow::OnActivationChanged(bool active) {
    // A window manager raises a frame it activates: the frames it owns go back above it. (Without
    // one, only the layer restacks frames, and it keeps them so.)
    if (active && drawn_ && !ShownOwned().empty()) {
        RaiseWithOwned();
        KeepBoxesAbove(false);
    }
    if (!client_) return;
    Message m;
    m.kind = Msg::Activate;
    m.id = active ? 1 : 0;
    client_->Dispatch(m);
}

void DecoratedFrame::Insert(Window& decoration, Location where) {
    AddDecoration(&decoration, where == Location::Left);
    LayoutChildren();
}

}  // namespace wl
