#include "platform/dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <memory>

#include "platform/accessibility.h"
#include "platform/owner_draw_button.h"
#include "platform/surface_widget.h"
#include "platform/toplevel.h"

namespace wl {
namespace {

// value * numerator / denominator to the nearest integer, halves away from zero.
int MulDivRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

const char* const kInputHolderName = "wlInputHolder";

}  // namespace

// Keeps the input of every widget it watches until the dialog takes input again.
class InputHolder final : public QObject {
public:
    InputHolder(QObject* parent, Dialog& dialog) : QObject(parent), dialog_(dialog.Handle()) {
        setObjectName(kInputHolderName);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (auto* d = dynamic_cast<Dialog*>(Window::FromHandle(dialog_)))
                    d->held_.push_back({QPointer<QObject>(watched), std::shared_ptr<QEvent>(e->clone())});
                return true;
            case QEvent::Wheel:
            case QEvent::ShortcutOverride:
                return true;
            default:
                return false;
        }
    }

private:
    WindowHandle dialog_;
};

namespace {

Message CancelCommand() {
    Message m;
    m.kind = Msg::Command;
    m.id = IDCANCEL;
    return m;
}

}  // namespace

int DialogUnitsToPixelsX(int units, BaseUnits base) { return MulDivRounded(units, base.cx, 4); }
int DialogUnitsToPixelsY(int units, BaseUnits base) { return MulDivRounded(units, base.cy, 8); }

Rect DialogUnitsToPixels(const DialogUnitRect& r, BaseUnits base) {
    return Rect::FromXYWH(DialogUnitsToPixelsX(r.x, base), DialogUnitsToPixelsY(r.y, base),
                          DialogUnitsToPixelsX(r.cx, base), DialogUnitsToPixelsY(r.cy, base));
}

// The top-level widget of a dialog.
class DialogWidget final : public SurfaceWidget {
public:
    DialogWidget(Dialog* dialog, QWidget* owner, Qt::WindowFlags flags) : SurfaceWidget(dialog, owner, flags) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Keys a focused control leaves alone come here.
        Dialog* dialog = TheDialog();
        if (dialog && e->key() == Qt::Key_Escape) {
            dialog->Dispatch(CancelCommand());
            return;
        }
        SurfaceWidget::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        // The widget must outlive its own close event, so the answer comes afterwards.
        e->ignore();
        Dialog* dialog = TheDialog();
        if (!dialog) return;
        QTimer::singleShot(0, qApp, [h = dialog->Handle()] {
            if (auto* d = dynamic_cast<Dialog*>(Window::FromHandle(h))) d->CloseRequested();
        });
    }

private:
    Dialog* TheDialog() const { return dynamic_cast<Dialog*>(Owner()); }
};

Dialog::Dialog(Window* parent, DialogTemplate dialogTemplate, BaseUnits baseUnits)
    : Window(parent, dialogTemplate.caption), template_(std::move(dialogTemplate)), baseUnits_(baseUnits) {}

const ResponseTableBase* Dialog::Responses() const {
    static const ResponseTable<Dialog> table(nullptr, {
        OnCommand(IDCANCEL, &Dialog::CmCancel),
    });
    return &table;
}

Rect Dialog::ClientRectOnScreen() const {
    Rect r = DialogUnitsToPixels(template_.rect, baseUnits_);
    // On several monitors a box placed by the screen opens on its owner's screen; a box without
    // an owner on the screen of the application's main window.
    const Window* owner = Parent();
    if (!owner && (template_.style & DS_ABSALIGN))
        owner = FrameWindow::Main();
    if (!owner || !owner->IsCreated()) return r;
    const Point origin = template_.style & DS_ABSALIGN ? ScreenOrigin(TopLevel{owner->Widget()->window(), 0})
                                                        : owner->ClientToScreen({0, 0});
    return Rect::FromXYWH(r.left + origin.x, r.top + origin.y, r.Width(), r.Height());
}

Rect Dialog::ControlRect(int id) const {
    for (const DialogControl& c : template_.controls)
        if (c.id == id) return DialogUnitsToPixels(c.rect, baseUnits_);
    return {};
}

QWidget* Dialog::ParentWidget() const {
    // An owned dialog stays above its owner's top-level window and goes with it.
    Window* owner = Parent();
    if (!owner || !owner->Widget()) return nullptr;
    return owner->Widget()->window();
}

QWidget* Dialog::CreateWidget(QWidget* parentWidget) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (template_.style & WS_CAPTION) flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    else flags |= Qt::FramelessWindowHint;
    auto* w = new DialogWidget(this, parentWidget, flags);
    SetAccessibleRole(w, AccessibleRole::Dialog);
    w->setWindowTitle(QString::fromStdString(Title()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // The client area goes where the template puts it; the window manager's frame goes round it.
    const Rect r = ClientRectOnScreen();
    w->setGeometry(r.left, r.top, r.Width(), r.Height());
    if (template_.style & DS_MODALFRAME) w->setFixedSize(r.Width(), r.Height());
    return w;
}

void Dialog::AfterCreateWidget() {
    for (const DialogControl& c : template_.controls) {
        Window* control = ChildWithId(c.id);
        // A control no window has been bound to still works as a button that draws nothing.
        if (!control) control = new OwnerDrawButton(this, c.id);
        const Rect r = DialogUnitsToPixels(c.rect, baseUnits_);
        control->SetPlacement(r.left, r.top, r.Width(), r.Height());
        control->SetAccessibleName(c.text);
    }
}

void Dialog::Created() {
    if (!(template_.style & WS_VISIBLE)) return;
    Widget()->show();
    Widget()->raise();
    Widget()->activateWindow();
}

void Dialog::Destroyed() {
    if (!Parent() && !deleteWhenEnded_) return;
    QTimer::singleShot(0, qApp, [h = Handle()] { delete Window::FromHandle(h); });
}

namespace {
std::vector<WindowHandle>& SelfDeleting() {
    static std::vector<WindowHandle> dialogs;
    return dialogs;
}
}  // namespace

void Dialog::DeleteWhenEnded() {
    if (deleteWhenEnded_) return;
    deleteWhenEnded_ = true;
    SelfDeleting().push_back(Handle());
}

Dialog::~Dialog() {
    if (deleteWhenEnded_) std::erase(SelfDeleting(), Handle());
}

void Dialog::EndUnownedDialogs() {
    for (WindowHandle h : std::vector<WindowHandle>(SelfDeleting()))
        if (auto* d = dynamic_cast<Dialog*>(Window::FromHandle(h))) {
            d->EndDialog(IDCANCEL);
            delete d;
        }
}

bool Dialog::PreProcessMsg(const Message& m) {
    if (m.kind == Msg::Timer) {
        if (IsInvalid()) UpdateWindow();
        for (Window* c : Children())
            if (c->IsInvalid()) c->UpdateWindow();
    }
    return false;
}

void Dialog::EndDialog(int result) {
    result_ = result;
    Destroy();
}

void Dialog::CmCancel() { EndDialog(IDCANCEL); }

void Dialog::CloseRequested() {
    // A close request waits its turn with the rest of the held input.
    if (holding_) held_.push_back({nullptr, nullptr});
    else Dispatch(CancelCommand());
}

void Dialog::HoldInput(bool hold) {
    if (hold == holding_) return;
    holding_ = hold;
    QWidget* w = Widget();
    if (hold) {
        if (!w) return;
        auto* holder = new InputHolder(w, *this);
        w->installEventFilter(holder);
        for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(holder);
        return;
    }
    if (w) delete w->findChild<QObject*>(kInputHolderName, Qt::FindDirectChildrenOnly);
    // What came meanwhile is handled now, in the order it came, as input that waited in the
    // queue would be; what follows the box's end finds no box.
    const WindowHandle self = Handle();
    std::vector<HeldInput> held = std::move(held_);
    held_.clear();
    for (HeldInput& input : held) {
        auto* d = dynamic_cast<Dialog*>(Window::FromHandle(self));
        if (!d || !d->IsCreated()) return;
        if (!input.event) d->Dispatch(CancelCommand());
        else if (input.target) QCoreApplication::sendEvent(input.target, input.event.get());
    }
}

}  // namespace wl
