// Deleting or destroying created windows: the widgets of such a window live on until the event
// loop takes them down, and whatever reaches them meanwhile (paint, mouse, keys, timers,
// tooltips, close, activation) finds no window and touches nothing of it; dialogs and their
// owner-drawn buttons as much as frames. Deleting runs no hook of the window or of anything
// under it; destroying runs them. Every probe's hooks use a part of the probe that its
// destructor takes away, so run under the sanitizers, a call into a deleted window is a use
// after free.

#include <functional>
#include <memory>
#include <set>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/owner_draw_button.h"
#include "tests/fake_services.h"

namespace {

// Windows that note every call that reaches them after their destructor has run or while they
// have no widget.
std::set<const wl::Window*> liveWindows;
int callsIntoGoneWindows = 0;

void NoteCall(const wl::Window* window) {
    if (!liveWindows.count(window) || !window->IsCreated()) ++callsIntoGoneWindows;
}

// Hooks that ran while a window was being deleted.
bool deleting = false;
int hooksRunWhileDeleting = 0;

// What a probe's hooks use; the probe's destructor takes it away.
struct HookState {
    int runs = 0;
};

int hooksRun = 0;

void NoteHook(std::unique_ptr<HookState>& state) {
    ++state->runs;
    ++hooksRun;
    if (deleting) ++hooksRunWhileDeleting;
}

// The destroy hooks of the layer, noted; a probe overrides them with this in between.
template <class Base>
class HookProbe : public Base {
public:
    using Base::Base;
    bool CanClose() override {
        NoteHook(state_);
        return Base::CanClose();
    }

protected:
    void BeforeDestroyWidget() override {
        NoteHook(state_);
        Base::BeforeDestroyWidget();
    }
    void Destroyed() override {
        NoteHook(state_);
        Base::Destroyed();
    }

private:
    std::unique_ptr<HookState> state_ = std::make_unique<HookState>();
};

class ProbeWindow : public HookProbe<wl::Window> {
public:
    explicit ProbeWindow(wl::Window* parent) : HookProbe(parent) { liveWindows.insert(this); }
    ~ProbeWindow() override { liveWindows.erase(this); }
    void SetupWindow() override { SetTimer(1, 1000); }
    bool PreProcessMsg(const wl::Message&) override {
        NoteCall(this);
        return false;
    }
    void Paint(wl::DC&, bool, const wl::Rect&) override { NoteCall(this); }
};

class ProbeFrame : public HookProbe<wl::DecoratedFrame> {
public:
    ProbeFrame(wl::Window* owner, std::string caption, wl::Window* client)
        : HookProbe(owner, std::move(caption), client) {
        liveWindows.insert(this);
    }
    ~ProbeFrame() override { liveWindows.erase(this); }
    bool PreProcessMsg(const wl::Message&) override {
        NoteCall(this);
        return false;
    }
    std::string GetHintText(int id) const override {
        NoteCall(this);
        return "hint " + std::to_string(id);
    }
    bool CanClose() override {
        NoteCall(this);
        return HookProbe::CanClose();
    }
};

class ProbeButton : public HookProbe<wl::OwnerDrawButton> {
public:
    ProbeButton(wl::Window* dialog, int id) : HookProbe(dialog, id) { liveWindows.insert(this); }
    ~ProbeButton() override { liveWindows.erase(this); }
    bool PreProcessMsg(const wl::Message&) override {
        NoteCall(this);
        return false;
    }
    void ODADrawEntire(wl::DrawItem&) override { NoteCall(this); }
    void ODASelect(wl::DrawItem&) override { NoteCall(this); }
    void ODAFocus(wl::DrawItem&) override { NoteCall(this); }
};

class ProbeDialog : public HookProbe<wl::Dialog> {
public:
    explicit ProbeDialog(wl::Window* parent)
        : HookProbe(parent,
                     {{10, 10, 200, 100}, "Dialog", wl::WS_POPUP | wl::WS_CAPTION | wl::WS_VISIBLE | wl::DS_MODALFRAME,
                      {{11, {10, 50, 60, 30}, wl::BS_OWNERDRAW, "One"}, {12, {120, 50, 60, 30}, wl::BS_OWNERDRAW, "Two"}}},
                     {6, 13}) {
        liveWindows.insert(this);
        new ProbeButton(this, 11);
        new ProbeButton(this, 12);
    }
    ~ProbeDialog() override { liveWindows.erase(this); }
    void SetupWindow() override { SetTimer(1, 1000); }
    bool PreProcessMsg(const wl::Message& m) override {
        NoteCall(this);
        return wl::Dialog::PreProcessMsg(m);
    }
    void CmCancel() override {
        NoteCall(this);
        wl::Dialog::CmCancel();
    }
};

ProbeFrame* NewFrame(wl::Window* owner, const char* caption, bool withBar) {
    auto* frame = new ProbeFrame(owner, caption, new ProbeWindow(nullptr));
    frame->SetInitialPlacement(10, 10, 300, 200);
    if (withBar) {
        auto* bar = new wl::ControlBar(frame, wl::ControlBar::Direction::Horizontal, nullptr);
        bar->InsertButton(1, wl::GadgetKind::Command);
        bar->InsertSeparator();
        bar->InsertButton(2, wl::GadgetKind::Exclusive);
        bar->InsertButton(3, wl::GadgetKind::Exclusive);
        frame->Insert(*bar, wl::DecoratedFrame::Location::Top);
    }
    return frame;
}

// One kind of window: what is built and created, the window that is then deleted, and the
// top-level widget whose widgets receive the events.
struct Built {
    std::unique_ptr<wl::Window> keep;  // lives on (an owner)
    wl::Window* doomed = nullptr;
    QWidget* top = nullptr;
};

struct Kind {
    const char* name;
    std::function<Built()> build;
};
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

const Kind kKinds[] = {
    {"PlainWindowWithAChild", [] {
         auto* w = new ProbeWindow(nullptr);
         auto* child = new ProbeWindow(w);
         child->SetPlacement(5, 5, 50, 50);
         w->SetPlacement(0, 0, 200, 100);
         w->Create();
         return Built{nullptr, w, w->Widget()};
     }},
    {"Frame", [] {
         ProbeFrame* f = NewFrame(nullptr, "Frame", false);
         f->Create();
         return Built{nullptr, f, f->Widget()};
     }},
    {"DecoratedFrameWithABar", [] {
         ProbeFrame* f = NewFrame(nullptr, "Decorated", true);
         f->Create();
         return Built{nullptr, f, f->Widget()};
     }},
    {"OwnedFrame", [] {
         ProbeFrame* owner = NewFrame(nullptr, "Owner", true);
         owner->Create();
         ProbeFrame* owned = NewFrame(owner->Client(), "Owned", true);
         owned->Create();
         return Built{std::unique_ptr<wl::Window>(owner), owned, owned->Widget()};
     }},
    {"DialogWithOwnerDrawnButtons", [] {
         auto* d = new ProbeDialog(nullptr);
         d->Create();
         return Built{nullptr, d, d->Widget()};
     }},
    {"OwnedDialog", [] {
         ProbeFrame* owner = NewFrame(nullptr, "Owner", true);
         owner->Create();
         auto* d = new ProbeDialog(owner->Client());
         d->Create();
         return Built{std::unique_ptr<wl::Window>(owner), d, d->Widget()};
     }},
    {"OwnerWithAnOwnedFrameOpen", [] {
         ProbeFrame* owner = NewFrame(nullptr, "Owner", true);
         owner->Create();
         NewFrame(owner->Client(), "Owned", true)->Create();
         return Built{nullptr, owner, owner->Widget()};
     }},
};

// Every event a widget can still receive between its window's deletion and its own.
void DeliverEverything(QWidget* w) {
    const QPointF at(5, 5);
    const QPointF global = w->mapToGlobal(at);
    QPaintEvent paint(QRect(0, 0, 10, 10));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QTimerEvent timer(1);
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), global.toPoint());
    QResizeEvent resize(QSize(90, 90), w->size());
    QEvent activation(QEvent::ActivationChange);
    QCloseEvent close;
    for (QEvent* e : std::initializer_list<QEvent*>{&paint, &press, &move, &release, &key, &keyUp, &timer, &tip,
                                                    &resize, &activation, &close}) {
        QPointer<QWidget> alive(w);
        if (alive) QCoreApplication::sendEvent(w, e);
    }
}

// A kind of window, and whether it is deleted (true) or only destroyed.
class WindowLifetimeTest : public ::testing::TestWithParam<std::tuple<Kind, bool>> {
protected:
    void SetUp() override {
        callsIntoGoneWindows = 0;
        hooksRunWhileDeleting = 0;
        hooksRun = 0;
    }
    FakeServices services;
};

TEST_P(WindowLifetimeTest, EventsForTheWidgetsOfAGoneWindowReachNothing) {
    const auto& [kind, deleted] = GetParam();
    Built built = kind.build();
    ASSERT_TRUE(built.top);
    std::vector<QPointer<QWidget>> widgets{built.top};
    for (QWidget* w : built.top->findChildren<QWidget*>()) widgets.emplace_back(w);
    ASSERT_GT(widgets.size(), 1u);

    const wl::WindowHandle doomed = built.doomed->Handle();
    hooksRun = 0;
    if (deleted) {
        deleting = true;
        delete built.doomed;
        deleting = false;
    } else {
        built.doomed->Destroy();
        EXPECT_GT(hooksRun, 0);
    }
    EXPECT_EQ(hooksRunWhileDeleting, 0);
    for (const QPointer<QWidget>& w : widgets)
        if (w) DeliverEverything(w);
    // Posted work (a close, a deferred deletion) runs too.
    SettleEvents();
    EXPECT_EQ(callsIntoGoneWindows, 0);
    delete wl::Window::FromHandle(doomed);  // a destroyed owned frame has deleted itself already
    // Everything of the deleted window has gone with it; an owner that stays is untouched.
    for (const QPointer<QWidget>& w : widgets) EXPECT_TRUE(w.isNull());
    if (built.keep) {
        EXPECT_TRUE(built.keep->IsCreated());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WindowLifetimeTest, ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Deleted" : "Destroyed");
                         });

}  // namespace
