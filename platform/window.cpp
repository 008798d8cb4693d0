#include "platform/window.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <utility>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/accessibility.h"
#include "platform/backing_store_bypass.h"
#include "platform/cursor_clip.h"
#include "platform/dc.h"
#include "platform/keyboard.h"
#include "platform/resources.h"
#include "platform/services.h"
#include "platform/surface_widget.h"

namespace wl {
namespace {

// Handles are only ever looked up on the GUI thread; other threads only carry the number.
std::unordered_map<WindowHandle, Window*>& Registry() {
    static std::unordered_map<WindowHandle, Window*> registry;
    return registry;
}
WindowHandle nextHandle = 1;

const char* const kOwnerProperty = "wlWindowHandle";

class PostedMessageEvent final : public QEvent {
public:
    static QEvent::Type TypeId() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    PostedMessageEvent(WindowHandle target, const Message& m, std::shared_ptr<std::atomic<bool>> waiting)
        : QEvent(TypeId()), target(target), message(m), waiting(std::move(waiting)) {}
    ~PostedMessageEvent() override { TakenFromQueue(); }
    void TakenFromQueue() {
        if (waiting) waiting->store(false);
    }
    WindowHandle target;
    Message message;
    std::shared_ptr<std::atomic<bool>> waiting;
};

// Lives on the GUI thread and delivers posted messages there.
class PostOffice final : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != PostedMessageEvent::TypeId()) return QObject::event(e);
        auto* pm = static_cast<PostedMessageEvent*>(e);
        pm->TakenFromQueue();
        if (Window* w = Window::FromHandle(pm->target)) w->Dispatch(pm->message);
        return true;
    }
};

PostOffice* ThePostOffice() {
    static PostOffice* office = [] {
        auto* o = new PostOffice;
        if (qApp) o->moveToThread(qApp->thread());
        return o;
    }();
    return office;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
SurfaceWidget::SurfaceWidget(Window* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), owner_(owner->Handle()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Window* SurfaceWidget::Owner() const { return Window::OwnerOf(owner_, this); }

void SurfaceWidget::paintEvent(QPaintEvent* e) {
    Window* owner = Owner();
    if (!owner) return;
    if (owner->IsInvalid()) owner->RunPaint();
    // Only the part that needs it: a small change or an uncovered corner copies no more.
    QPainter p(this);
    if (owner->paintedAgain_) owner->Surface();
    if (owner->HoldsSurface()) p.drawImage(e->rect(), owner->surface_, e->rect());
    else p.fillRect(e->rect(), QColor(owner->blank_.R(), owner->blank_.G(), owner->blank_.B()));
    // Not while its paint runs (a step shown at once repaints from inside it): that paint is
    // still drawing on these pixels.
    if (owner->paintedAgain_ && !owner->inPaint_ && !owner->IsInvalid() && owner->CanLetPixelsGo() &&
        !(owner->shown_ && owner->shown_->HoldsUnsettled()))
        owner->surface_ = QImage();
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    if (Window* owner = Owner()) owner->ResizeSurface(width(), height());
}

void DeliverMouse(Window* w, QEvent* e) {
    if (!w) return;
    auto* me = static_cast<QMouseEvent*>(e);
    Message m;
    const QPoint p = me->position().toPoint();
    m.point = {p.x(), p.y()};
    if (e->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton) {
        // A window that does not answer double clicks hears a second press.
        m.kind = Msg::LButtonDblClk;
        if (w->HandlesMessage(m)) {
            w->Dispatch(m);
            return;
        }
    }
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        if (me->button() == Qt::LeftButton) m.kind = Msg::LButtonDown;
        else if (me->button() == Qt::RightButton) m.kind = Msg::RButtonDown;
        else return;
    } else if (e->type() == QEvent::MouseButtonRelease) {
        if (me->button() == Qt::LeftButton) m.kind = Msg::LButtonUp;
        else if (me->button() == Qt::RightButton) m.kind = Msg::RButtonUp;
        else return;
    } else {
        m.kind = Msg::MouseMove;
    }
    w->Dispatch(m);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e) { DeliverMouse(Owner(), e); }
void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e) { DeliverMouse(Owner(), e); }
void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) { DeliverMouse(Owner(), e); }
void SurfaceWidget::timerEvent(QTimerEvent* e) {
    if (Window* owner = Owner()) owner->OnQtTimer(e->timerId());
}

namespace {

int VirtualKeyOf(int qtKey) {
    static constexpr struct {
        int qt;
        int vk;
    } kKeys[] = {
        {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},    {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},  {Qt::Key_Down, VK_DOWN},
    };
    for (const auto& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

void DeliverFocus(Window* w, Msg kind) {
    if (!w) return;
    Message m;
    m.kind = kind;
    w->Dispatch(m);
}

}  // namespace

void SurfaceWidget::keyPressEvent(QKeyEvent* e) {
    Window* owner = Owner();
    const int key = VirtualKeyOf(e->key());
    if (!owner || key == 0) return e->ignore();
    Message m;
    m.kind = Msg::KeyDown;
    m.id = key;
    m.wParam = ((e->modifiers() & Qt::ShiftModifier) ? MK_SHIFT_HELD : 0u) |
               ((e->modifiers() & Qt::ControlModifier) ? MK_CONTROL_HELD : 0u);
    if (!owner->Dispatch(m)) e->ignore();
}

void SurfaceWidget::focusInEvent(QFocusEvent*) { DeliverFocus(Owner(), Msg::SetFocus); }
void SurfaceWidget::focusOutEvent(QFocusEvent*) { DeliverFocus(Owner(), Msg::KillFocus); }

// ---------------------------------------------------------------------------------------------
Window::Window(Window* parent, std::string title) : parent_(parent), title_(std::move(title)) {
    ThePostOffice();  // made on the GUI thread before any other thread can post
    // A window that draws its own focus mark hears that it must now show it. The hook is the
    // program's one and never changes: it is installed with the first window.
    static const bool cuesHooked = [] {
        OnCuesShown([](QWidget* focus) {
            if (Window* owner = FromWidget(focus); owner && owner->widget_ == focus) {
                Message m;
                m.kind = Msg::SetFocus;
                owner->Dispatch(m);
            }
        });
        return true;
    }();
    (void)cuesHooked;
    handle_ = nextHandle++;
    Registry()[handle_] = this;
    if (parent_) parent_->AddChild(this);
}

Window::~Window() {
    // The subclass parts are gone already: from here on neither widgets nor posted messages
    // find this window, and no hook runs; contexts still held draw on nothing.
    Registry().erase(handle_);
    WithdrawContexts();
    if (holder_) holder_->ClientDeleted(*this);
    // Children go first, newest first, as their parent's widget goes.
    while (!children_.empty()) delete children_.back();
    ReleaseWidget();
    if (parent_) parent_->RemoveChild(this);
}

void Window::AddChild(Window* child) { children_.push_back(child); }

void Window::RemoveChild(Window* child) { std::erase(children_, child); }

void Window::TakeClient(Window& client, ClientHolder& holder) {
    if (client.parent_) client.parent_->RemoveChild(&client);
    client.parent_ = this;
    AddChild(&client);
    client.holder_ = &holder;
}

Window* Window::FromHandle(WindowHandle h) {
    auto it = Registry().find(h);
    return it == Registry().end() ? nullptr : it->second;
}

Window* Window::OwnerOf(WindowHandle h, const QWidget* widget) {
    Window* w = FromHandle(h);
    return w && w->widget_ == widget ? w : nullptr;
}

Window* Window::FromWidget(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property(kOwnerProperty);
        if (v.isValid()) return OwnerOf(v.toUInt(), w);
        if (w->isWindow()) break;
    }
    return nullptr;
}

Window* Window::ChildWithId(int id) const {
    for (Window* c : children_)
        if (c->id_ == id) return c;
    return nullptr;
}

void Window::SetTitle(const std::string& title) {
    title_ = title;
    if (widget_ && widget_->isWindow()) widget_->setWindowTitle(QString::fromStdString(title));
}

void Window::SetAccessibleName(const std::string& name) {
    if (name == accessibleName_) return;
    accessibleName_ = name;
    if (!widget_) return;
    widget_->setAccessibleName(QString::fromStdString(name));
    AccessibleNameChanged(widget_);
}

QWidget* Window::ParentWidget() const {
    return parent_ ? parent_->widget_ : nullptr;
}

QWidget* Window::CreateWidget(QWidget* parentWidget) { return new SurfaceWidget(this, parentWidget); }

bool Window::Create() {
    if (widget_) return true;
    QWidget* pw = ParentWidget();
    widget_ = CreateWidget(pw);
    if (!widget_) return false;
    widget_->setProperty(kOwnerProperty, handle_);
    if (!accessibleName_.empty()) widget_->setAccessibleName(QString::fromStdString(accessibleName_));
    if (!widget_->isWindow() && !placement_.IsEmpty())
        widget_->setGeometry(placement_.left, placement_.top, placement_.Width(), placement_.Height());
    ResizeSurface(widget_->width(), widget_->height());
    AfterCreateWidget();
    for (Window* c : std::vector<Window*>(children_))
        if (!c->IsCreated() && c->CreatedWithParent()) c->Create();
    if (!widget_->isWindow()) widget_->show();
    SetupWindow();
    Invalidate(true);
    Created();
    return true;
}

void Window::Destroy() {
    if (!widget_ || destroying_) return;
    destroying_ = true;
    for (Window* c : std::vector<Window*>(children_)) c->Destroy();
    BeforeDestroyWidget();
    ReleaseWidget();
    destroying_ = false;
    if (holder_) holder_->ClientDestroyed(*this);
    Destroyed();
}

void Window::ReleaseWidget() {
    if (!widget_) return;
    for (auto& [id, qtId] : timers_) widget_->killTimer(qtId);
    timers_.clear();
    QWidget* w = widget_;
    widget_ = nullptr;
    w->hide();
    // The widget may be inside one of its own event handlers (a button click that closes the
    // window), so Qt deletes it once control is back in the event loop.
    w->deleteLater();
}

bool Window::CanClose() {
    for (Window* c : std::vector<Window*>(children_)) c->CanClose();
    return true;
}

void Window::Paint(DC&, bool, const Rect&) {}

bool Window::Dispatch(const Message& m) {
    bool answered = PreProcessMsg(m);
    if (!answered) {
        const ResponseTableBase* table = Responses();
        answered = table && table->Dispatch(*this, m);
    }
    // Drawing made through a context that is still held (a drag's, from press to drop) shows
    // by the end of the message that drew it, as drawing on a window always does.
    ShowHeldDrawing();
    return answered;
}

bool Window::HandlesMessage(const Message& m) const {
    const ResponseTableBase* table = Responses();
    return table && table->Handles(m);
}

void Window::SetPlacement(int x, int y, int w, int h) {
    placement_ = Rect::FromXYWH(x, y, w, h);
    if (widget_ && !widget_->isWindow()) widget_->setGeometry(x, y, w, h);
}

Rect Window::GetClientRect() const {
    if (!widget_) return {0, 0, placement_.Width(), placement_.Height()};
    return {0, 0, widget_->width(), widget_->height()};
}

Point Window::ClientToScreen(Point p) const {
    if (!widget_) return p;
    QPoint g = widget_->mapToGlobal(QPoint(p.x, p.y));
    return {g.x(), g.y()};
}

Rect Window::GetWindowRect() const {
    Rect c = GetClientRect();
    Point tl = ClientToScreen({0, 0});
    return Rect::FromXYWH(tl.x, tl.y, c.Width(), c.Height());
}

QImage& Window::Surface() {
    if (surface_.isNull() && widget_ && widget_->width() > 0 && widget_->height() > 0) {
        surface_ = QImage(widget_->width(), widget_->height(), QImage::Format_RGB32);
        surface_.fill(QColor(blank_.R(), blank_.G(), blank_.B()));
        if (paintedAgain_ && !inPaint_) PaintAgain();
    }
    return surface_;
}

bool Window::TakePicture(QImage& picture) {
    if (!surface_.isNull() || !widget_ || picture.format() != QImage::Format_RGB32 ||
        picture.width() < widget_->width() || picture.height() < widget_->height())
        return false;
    // A surface may be larger than its widget: the widget shows its top-left part.
    surface_ = std::exchange(picture, QImage());
    return true;
}

void Window::ResizeSurface(int w, int h) {
    if (w <= 0 || h <= 0) return;
    // Without a surface there is nothing to keep: one is made at the size of the moment.
    if (surface_.isNull()) {
        if (!sized_) blank_ = background_;
        sized_ = true;
        return;
    }
    if (surface_.width() >= w && surface_.height() >= h) return;
    QImage grown(std::max(w, surface_.width()), std::max(h, surface_.height()), QImage::Format_RGB32);
    grown.fill(QColor(background_.R(), background_.G(), background_.B()));
    if (!surface_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, surface_);
    }
    surface_ = grown;
}

void Window::Invalidate(bool erase) {
    invalid_ = true;
    eraseOnPaint_ = eraseOnPaint_ || erase;
    if (widget_) widget_->update();
}

void Window::UpdateWindow() {
    if (invalid_ && widget_) RunPaint();
    if (widget_) widget_->update();
}

void Window::RunPaint() {
    if (!widget_ || widget_->width() <= 0 || widget_->height() <= 0) {
        invalid_ = false;
        return;
    }
    const bool erase = eraseOnPaint_;
    invalid_ = false;
    eraseOnPaint_ = false;
    const Rect r = GetClientRect();
    if (erase) EraseBackground();
    inPaint_ = true;
    {
        PaintRunning running;
        PaintDC dc(*this);
        Paint(dc, erase, r);
    }
    inPaint_ = false;
}

void Window::PaintAgain() {
    inPaint_ = paintingAgain_ = true;
    {
        PaintRunning running;
        PaintDC dc(*this);
        PaintShown(dc);
    }
    inPaint_ = paintingAgain_ = false;
}

void Window::PaintShown(DC& dc) { Paint(dc, false, GetClientRect()); }

void Window::EraseBackground() {
    blank_ = background_;
    if (!surface_.isNull()) surface_.fill(QColor(background_.R(), background_.G(), background_.B()));
}

void Window::SurfaceChanged(const Rect& r) {
    if (!widget_) return;
    if (paintingAgain_) return;  // the screen shows these pixels already
    // Drawing outside a paint goes to the screen at once, at the cost of its own pixels; inside
    // a paint (any window's: Qt may be painting the same backing store), or where the window
    // cannot be reached that way, Qt repaints it from the surface.
    if (!shown_) shown_ = std::make_unique<BackingStoreBypass>(widget_, surface_);
    if (PaintRunning::Any() || !shown_->ShowAtOnce(QRect(r.left, r.top, r.Width(), r.Height())))
        widget_->update(r.left, r.top, r.Width(), r.Height());
}

void Window::ShowSurfaceNow(const Rect& r) {
    if (widget_) widget_->repaint(r.left, r.top, r.Width(), r.Height());
}

bool Window::SetTimer(int id, int milliseconds) {
    if (!widget_) return false;
    KillTimer(id);
    // Through the seam, so that a soak can run every timer faster; Qt counts whole milliseconds.
    const std::int64_t micro = Sys().TimerPeriod(std::chrono::milliseconds(milliseconds)).count();
    const int period =
        milliseconds <= 0 ? milliseconds : static_cast<int>(std::max<std::int64_t>(1, (micro + 999) / 1000));
    int qtId = widget_->startTimer(period, Qt::PreciseTimer);
    if (qtId == 0) return false;
    timers_[id] = qtId;
    return true;
}

void Window::KillTimer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    if (widget_) widget_->killTimer(it->second);
    timers_.erase(it);
}

void Window::OnQtTimer(int qtId) {
    for (auto& [id, q] : timers_) {
        if (q == qtId) {
            Message m;
            m.kind = Msg::Timer;
            m.id = id;
            Dispatch(m);
            return;
        }
    }
}

void Window::SetCapture() {
    if (!widget_) return;
    widget_->grabMouse();
    CursorCaptureChanged();
}

void Window::SetCapture(SystemCursor cursor) {
    if (!widget_) return;
    widget_->grabMouse(QCursor(cursor == SystemCursor::Cross ? Qt::CrossCursor : Qt::ArrowCursor));
    CursorCaptureChanged();
}

void Window::ReleaseCapture() {
    if (!widget_) return;
    widget_->releaseMouse();
    CursorCaptureChanged();
}

void Window::SetCursor(int cursorId) {
    if (!widget_) return;
    if (cursorId == 0) widget_->unsetCursor();
    else widget_->setCursor(LoadCursor(cursorId));
}

void Window::SetFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool Window::HasFocus() const {
    return widget_ && widget_->hasFocus();
}

void Window::SetTabFocus(bool on) {
    if (widget_) widget_->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

bool Window::ShowsFocusMark() const { return HasFocus() && KeyboardCuesShown(widget_); }

void PostMessage(WindowHandle target, const Message& m) {
    QCoreApplication::postEvent(ThePostOffice(), new PostedMessageEvent(target, m, nullptr));
}

bool PostMessageOnce(WindowHandle target, const Message& m, std::shared_ptr<std::atomic<bool>> waiting) {
    if (waiting->exchange(true)) return false;
    QCoreApplication::postEvent(ThePostOffice(), new PostedMessageEvent(target, m, std::move(waiting)));
    return true;
}

}  // namespace wl
