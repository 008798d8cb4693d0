// Windows: response tables, command routing from a bar through the focused window and up the
// parents, frames and their client areas, window timers and messages posted from threads.

#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/control_bar.h"
#include "platform/dc.h"
#include "platform/edit.h"
#include "platform/frame.h"
#include "tests/fake_services.h"
#include "tests/scoped_env.h"

namespace {

std::vector<std::string> journal;

class BaseWin : public wl::Window {
public:
    using wl::Window::Window;
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<BaseWin> table(nullptr, {
            wl::OnCommand(1, &BaseWin::One),
            wl::OnCommand(2, &BaseWin::BaseTwo),
        });
        return &table;
    }
    void One() { journal.push_back("base 1"); }
    void BaseTwo() { journal.push_back("base 2"); }
};

class DerivedWin : public BaseWin {
public:
    using BaseWin::BaseWin;
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<DerivedWin> table(BaseWin::Responses(), {
            wl::OnCommand(2, &DerivedWin::Two),
            wl::OnTimer(&DerivedWin::Timer),
            wl::OnMessage(wl::Msg::User, &DerivedWin::User),
        });
        return &table;
    }
    void Two() { journal.push_back("derived 2"); }
    void Timer(int id) { journal.push_back("timer " + std::to_string(id)); }
    void User(const wl::Message& m) { journal.push_back("user " + std::to_string(m.wParam)); }
};

class Editor : public wl::Edit {
public:
    Editor(wl::Window* parent) : wl::Edit(parent, 200, "", 10, 10, 100, 80, 10, true) {}
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<Editor> table(nullptr, {wl::OnCommand(9, &Editor::Nine)});
        return &table;
    }
    void Nine() { journal.push_back("editor 9"); }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    FakeServices services;
};

// A main frame that notes the application's activation messages it hears.
class ActivationFrame : public wl::FrameWindow {
public:
    ActivationFrame() : wl::FrameWindow(nullptr, "Activation", new wl::Window(nullptr)) {
        SetInitialPlacement(0, 0, 100, 80);
    }
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<ActivationFrame> table(nullptr, {
            wl::OnMessage(wl::Msg::ActivateApp, &ActivationFrame::EvActivateApp),
        });
        return &table;
    }
    void EvActivateApp(const wl::Message& m) { journal.push_back("activate " + std::to_string(m.id)); }
};

class ActivationApp : public wl::Application {
public:
    void InitMainWindow() override { SetMainWindow(new ActivationFrame); }
};

TEST_F(WindowTest, EveryActivationReachesTheFramesOnceHoweverManyApplicationsStartedBefore) {
    for (int i = 0; i < 2; ++i) {
        ActivationApp earlier;
        ASSERT_TRUE(earlier.Start());
    }
    ActivationApp app;
    ASSERT_TRUE(app.Start());
    journal.clear();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(journal, (std::vector<std::string>{"activate 0", "activate 1"}));
}

TEST_F(WindowTest, LookupFallsBackToTheBaseTable) {
    DerivedWin w(nullptr);
    wl::Message m;
    for (int id : {1, 2, 3}) {
        m.id = id;
        w.Dispatch(m);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"base 1", "derived 2"}));
}

TEST_F(WindowTest, BarCommandsGoToTheFocusedChildFirstThenUpToTheFrame) {
    auto* client = new DerivedWin(nullptr);
    auto* editor = new Editor(client);
    wl::DecoratedFrame frame(nullptr, "Routing", client);
    frame.SetInitialPlacement(10, 10, 300, 200);
    frame.Create();
    // Without the focus, the editor's own command goes nowhere and the client's still works.
    frame.RouteCommand(9);
    frame.RouteCommand(1);
    editor->SetFocus();
    editor->Widget()->window()->activateWindow();
    QCoreApplication::processEvents();
    frame.RouteCommand(9);
    frame.RouteCommand(2);  // not the editor's: goes up to the client
    EXPECT_EQ(journal, (std::vector<std::string>{"base 1", "editor 9", "derived 2"}));
}

TEST_F(WindowTest, FrameGivesItsClientTheAreaAClassicFrameImplies) {
    auto* client = new DerivedWin(nullptr);
    wl::DecoratedFrame frame(nullptr, "Sizes", client);
    frame.SetInitialPlacement(20, 30, 400, 300);
    frame.ModifyStyle(wl::WS_THICKFRAME, 0);
    frame.Create();
    EXPECT_EQ(frame.GetWindowRect(), (wl::Rect{20, 30, 420, 330}));
    EXPECT_EQ(client->GetClientRect(), (wl::Rect{0, 0, 400 - 6, 300 - 6 - 19}));
    frame.SetWindowPos(false, 0, 0, 200, 60, wl::SWP_NOZORDER | wl::SWP_NOACTIVATE);
    EXPECT_EQ(frame.GetWindowRect(), (wl::Rect{0, 0, 200, 60}));
}

TEST_F(WindowTest, OnlyAFrameWithAMaximiseBoxStaysMaximised) {
    const struct {
        const char* what;
        unsigned removed;
        bool staysMaximised;
    } cases[] = {
        {"every box", 0, true},
        {"sizing border without maximise box", wl::WS_MAXIMIZEBOX, false},
        {"fixed size", wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME, false},
    };
    for (const auto& c : cases) {
        wl::FrameWindow frame(nullptr, "Maximise", new DerivedWin(nullptr));
        frame.SetInitialPlacement(10, 10, 200, 150);
        frame.ModifyStyle(c.removed, 0);
        frame.Create();
        // As a window manager would.
        frame.Widget()->setWindowState(Qt::WindowMaximized);
        SettleEvents();
        EXPECT_EQ(frame.Widget()->isMaximized(), c.staysMaximised) << c.what;
    }
}

// What Qt shows of a window when it repaints it from what the window keeps.
QImage Repainted(const wl::Window& w) { return w.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool AllOf(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return true;
}

// A client that paints one red dot.
class DotWin : public wl::Window {
public:
    using wl::Window::Window;
    void Paint(wl::DC& dc, bool, const wl::Rect&) override { dc.SetPixel(5, 6, wl::Rgb(255, 0, 0)); }
};

TEST_F(WindowTest, AWindowHoldsPixelsOnlyOnceSomethingDrawsOnItAndShowsTheSameEitherWay) {
    // A frame covered by its client and bar draws nothing of its own.
    auto* client = new DotWin(nullptr);
    wl::DecoratedFrame frame(nullptr, "Covered", client);
    auto* bar = new wl::ControlBar(&frame, wl::ControlBar::Direction::Horizontal, nullptr);
    bar->InsertButton(1, wl::GadgetKind::Command);
    frame.Insert(*bar, wl::DecoratedFrame::Location::Top);
    frame.SetInitialPlacement(10, 10, 200, 150);
    frame.Create();
    frame.Widget()->show();
    SettleEvents();
    EXPECT_FALSE(frame.HoldsSurface());
    EXPECT_FALSE(bar->HoldsSurface());
    ASSERT_TRUE(client->HoldsSurface());
    const QImage dotted = Repainted(*client);
    EXPECT_EQ(dotted.pixel(5, 6), qRgb(255, 0, 0));
    EXPECT_EQ(dotted.pixel(6, 6), qRgb(255, 255, 255));

    // A window shows the background it was erased with, as a surface filled then would, even
    // once its background changes without a new erase; what it draws later it keeps.
    DerivedWin plain(nullptr);
    plain.SetBackground(wl::Rgb(0, 128, 0));
    plain.SetPlacement(0, 0, 40, 30);
    plain.Create();
    plain.Widget()->show();
    SettleEvents();
    plain.SetBackground(wl::Rgb(0, 0, 255));
    EXPECT_FALSE(plain.HoldsSurface());
    EXPECT_TRUE(AllOf(Repainted(plain), qRgb(0, 128, 0)));
    {
        wl::ClientDC dc(plain);
        dc.SetPixel(1, 2, wl::Rgb(255, 255, 0));
    }
    ASSERT_TRUE(plain.HoldsSurface());
    const QImage drawn = Repainted(plain);
    EXPECT_EQ(drawn.pixel(1, 2), qRgb(255, 255, 0));
    EXPECT_EQ(drawn.pixel(2, 2), qRgb(0, 128, 0));
    plain.Invalidate(true);
    plain.UpdateWindow();
    EXPECT_TRUE(AllOf(Repainted(plain), qRgb(0, 0, 255)));
}

// Paints a bar of its own colour over the left of the window, all from its state.
class StateWin : public wl::Window {
public:
    explicit StateWin(wl::Color c) : wl::Window(nullptr), colour(c) { SetPaintedAgainWhenNeeded(); }
    void Paint(wl::DC& dc, bool, const wl::Rect&) override {
        ++paints;
        dc.FillRect({0, 0, 10, 30}, wl::Brush{colour});
        if (!inSteps) return;
        // Shown at once, then a second step: the toolkit repaints from inside this paint.
        ShowSurfaceNow({0, 0, 10, 30});
        dc.FillRect({30, 0, 40, 30}, wl::Brush{colour});
    }
    wl::Color colour;
    int paints = 0;
    bool inSteps = false;
};

TEST_F(WindowTest, AWindowPaintedAgainWhenNeededLetsItsPixelsGoAndShowsTheSameFromItsPaint) {
    StateWin w(wl::Rgb(0, 0, 200));
    w.SetBackground(wl::Rgb(0, 128, 0));
    w.SetPlacement(0, 0, 40, 30);
    w.Create();
    w.Widget()->show();
    SettleEvents();
    EXPECT_FALSE(w.HoldsSurface());
    const int settled = w.paints;
    EXPECT_GE(settled, 1);
    SettleEvents();
    EXPECT_EQ(w.paints, settled) << "painting its pixels again asked for another paint";

    // What the toolkit repaints and what a reader sees are the paint's, on the erased ground.
    for (const QImage& shown : {Repainted(w), w.Surface().copy()}) {
        EXPECT_EQ(shown.pixel(9, 29), qRgb(0, 0, 200));
        EXPECT_EQ(shown.pixel(10, 0), qRgb(0, 128, 0));
    }
    // A change shows through an invalidation, as in any window.
    w.colour = wl::Rgb(200, 0, 0);
    w.Invalidate(false);
    w.UpdateWindow();
    SettleEvents();
    EXPECT_EQ(Repainted(w).pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_FALSE(w.HoldsSurface());

    // A paint that shows a step at once keeps drawing on the same pixels.
    w.inSteps = true;
    w.Invalidate(true);
    w.UpdateWindow();
    for (int x : {0, 35}) EXPECT_EQ(w.Surface().pixel(x, 5), qRgb(200, 0, 0)) << x;
}

// Its paint hands a finished picture, larger than the window, to the window when it can, and
// copies it otherwise.
class PictureWin : public wl::Window {
public:
    PictureWin() : wl::Window(nullptr) { SetPaintedAgainWhenNeeded(); }
    void Paint(wl::DC& dc, bool, const wl::Rect& client) override {
        const QSize size(client.Width() + more.width(), client.Height() + more.height());
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, 90));
        if (TakePicture(picture)) {
            ++taken;
            return;
        }
        wl::Bitmap copied(picture);
        wl::MemoryDC mem(copied);
        dc.BitBlt(0, 0, size.width(), size.height(), mem, 0, 0);
    }
    bool CanLetPixelsGo() override { return !keep; }
    QSize more{5, 5};
    bool keep = true;
    int taken = 0;
};

TEST_F(WindowTest, AWindowWithoutPixelsTakesAFinishedPictureForThemAndShowsWhatACopyWould) {
    PictureWin w;
    w.SetBackground(wl::Rgb(0, 128, 0));
    w.SetPlacement(0, 0, 40, 30);
    w.Create();
    w.Widget()->show();
    SettleEvents();
    EXPECT_GE(w.taken, 1);
    // Kept, the pixels are the picture itself, and the toolkit shows them.
    ASSERT_TRUE(w.HoldsSurface());
    EXPECT_GT(w.Surface().width(), w.Widget()->width());
    const QImage shown = Repainted(w);
    const int right = shown.width() - 1, bottom = shown.height() - 1;
    for (const QPoint p : {QPoint(0, 0), QPoint(right, bottom)})
        EXPECT_EQ(shown.pixel(p), qRgb(p.x() % 256, p.y() % 256, 90)) << p.x() << "," << p.y();

    // Painted again while it holds pixels, the window has the picture copied onto them.
    const int taken = w.taken;
    w.Invalidate(false);
    w.UpdateWindow();
    EXPECT_EQ(w.taken, taken);
    EXPECT_EQ(w.Surface().pixel(right, bottom), shown.pixel(right, bottom));

    // A picture that does not cover the window is copied onto the ground, though the window
    // holds no pixels.
    w.keep = false;
    w.Widget()->update();
    SettleEvents();
    ASSERT_FALSE(w.HoldsSurface());
    w.more = QSize(-10, 0);
    w.Invalidate(true);
    SettleEvents();
    EXPECT_EQ(w.taken, taken);
    const QImage part = Repainted(w);
    EXPECT_EQ(part.pixel(right - 10, bottom), qRgb((right - 10) % 256, bottom % 256, 90));
    EXPECT_EQ(part.pixel(right - 9, bottom), qRgb(0, 128, 0));
}

TEST_F(WindowTest, TimersArriveByTheirOwnIdsAndPostedMessagesCrossThreads) {
    DerivedWin w(nullptr);
    w.Create();
    ASSERT_TRUE(w.SetTimer(19, 1));
    QElapsedTimer guard;  // only guards against a hang
    guard.start();
    while (journal.empty() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    w.KillTimer(19);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "timer 19");
    journal.clear();
    std::thread([h = w.Handle()] {
        wl::Message m;
        m.kind = wl::Msg::User;
        m.wParam = 5;
        wl::PostMessage(h, m);
    }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"user 5"}));
}

TEST_F(WindowTest, MessagesForAWindowThatHasGoneAreDropped) {
    wl::WindowHandle h;
    {
        DerivedWin w(nullptr);
        h = w.Handle();
    }
    wl::Message m;
    m.kind = wl::Msg::User;
    wl::PostMessage(h, m);
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal.empty());
}

TEST_F(WindowTest, EditStopsAtItsLimitCountingLineBreaksAsTwo) {
    DerivedWin parent(nullptr);
    auto* edit = new wl::Edit(&parent, 200, "", 0, 0, 100, 50, 10, true);
    parent.Create();
    edit->Type("abcd\nefgh");  // 4 + 2 + 4 = 10
    EXPECT_EQ(edit->GetTextLength(), 10);
    EXPECT_EQ(services.beeps, 0);
    edit->Type("x");
    EXPECT_EQ(edit->GetText(), "abcd\r\nefgh");
    EXPECT_EQ(services.beeps, 1);
}

TEST_F(WindowTest, EditFilterRefusesTypedCharactersAndReplacesPastedOnes) {
    DerivedWin parent(nullptr);
    auto* edit = new wl::Edit(&parent, 200, "", 0, 0, 100, 50, 50, true);
    edit->SetCharFilter([](char32_t c) { return c < 0x100; });
    parent.Create();
    edit->Type("a\u4e2db");
    EXPECT_EQ(edit->GetText(), "ab");
    EXPECT_EQ(services.beeps, 1);
}

TEST(SystemClock, FollowsAChangeOfTheTimeZoneAtItsNextReading) {
    // Zones written out, so that no zone files are needed; ten hours apart.
    ScopedEnv zone("TZ", "AAA0");
    const wl::LocalTime home = wl::SystemClockServices().Now();
    setenv("TZ", "BBB-10", 1);
    const wl::LocalTime away = wl::SystemClockServices().Now();
    EXPECT_EQ((home.hour + 10) % 24, away.hour);
}

}  // namespace

// Counts the presses and double clicks it hears; `answers` says whether it answers the latter.
class ClickWin : public wl::Window {
public:
    explicit ClickWin(bool answers) : wl::Window(nullptr), answers_(answers) {}
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<ClickWin> plain(nullptr, {wl::OnMessage(wl::Msg::LButtonDown, &ClickWin::Press)});
        static const wl::ResponseTable<ClickWin> both(nullptr, {
            wl::OnMessage(wl::Msg::LButtonDown, &ClickWin::Press),
            wl::OnMessage(wl::Msg::LButtonDblClk, &ClickWin::Double),
        });
        return answers_ ? &both : &plain;
    }
    void Press(const wl::Message&) { heard += "p"; }
    void Double(const wl::Message&) { heard += "d"; }
    std::string heard;

private:
    bool answers_;
};

TEST_F(WindowTest, TheSecondPressOfADoubleClickIsADoubleClickOnlyForAWindowThatAnswersIt) {
    for (const bool answers : {false, true}) {
        ClickWin win(answers);
        ASSERT_TRUE(win.Create());
        const QPointF at(5, 5);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                        QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent e(type, at, win.Widget()->mapToGlobal(at), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(win.Widget(), &e);
        }
        EXPECT_EQ(win.heard, answers ? "pd" : "pp");
    }
}
