// Headless: the confinement in force as the layer keeps it, the cursor a capture shows, and
// drawing on a window that reaches the screen at once, without a repaint.

#include <memory>

#include <QEvent>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/cursor_clip.h"
#include "platform/dc.h"
#include "platform/frame.h"
#include "platform/window.h"
#include "tests/fake_services.h"

namespace {

// Drives pointer confinement, mouse capture and direct drawing on live windows and reads the
// outcome back from Qt: the mouse grabber, the override cursor and the backing store of the
// top-level widget. The PointerTest cases share a frame with one client window, while the
// held-context cases build their own, needing a special client or an early end of the window. A
// paint-event filter, put in place once the first paints have settled, shows that drawn pixels
// came to the backing store without a repaint.
wl::Rect Screen() {
    // The virtual geometry spans all screens of the desktop, so its origin need not be 0,0.
    const QRect r = QGuiApplication::primaryScreen()->virtualGeometry();
    return wl::Rect::FromXYWH(r.x(), r.y(), r.width(), r.height());
}

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = new wl::Window(nullptr);
        frame = std::make_unique<wl::FrameWindow>(nullptr, "Pointer", client);
        frame->SetInitialPlacement(10, 10, 300, 200);
        frame->Create();
        SettleEvents();
    }
    // The clip and the grab outlast a test that stops at a failed ASSERT, so both are undone here
    // before the next test starts.
    void TearDown() override {
        wl::FreeCursor();
        client->ReleaseCapture();
    }
    // Declared before the frame, so destroyed after it: the frame's teardown still finds the
    // services.
    FakeServices services;
    wl::Window* client = nullptr;
    std::unique_ptr<wl::FrameWindow> frame;
};

TEST_F(PointerTest, TheConfinementInForceCanBeReadSetAgainAndFreed) {
    const wl::Rect whole = Screen();
    EXPECT_EQ(wl::GetClipCursor(), whole);

    const wl::Rect first{40, 30, 300, 200};
    wl::ClipCursor(first);
    EXPECT_EQ(wl::GetClipCursor(), first);
    // What a window saves before it confines the pointer, and puts back afterwards.
    const wl::Rect saved = wl::GetClipCursor();
    wl::ClipCursor({60, 50, 120, 90});
    EXPECT_EQ(wl::GetClipCursor(), (wl::Rect{60, 50, 120, 90}));
    // Setting replaces the confinement and does not intersect with it: 60..120 across widens to
    // 40..300 again.
    wl::ClipCursor(saved);
    EXPECT_EQ(wl::GetClipCursor(), first);

    // The whole screen, or more, is no confinement at all.
    wl::ClipCursor({whole.left - 5, whole.top - 5, whole.right + 5, whole.bottom + 5});
    EXPECT_EQ(wl::GetClipCursor(), whole);
    wl::ClipCursor(first);
    wl::FreeCursor();
    EXPECT_EQ(wl::GetClipCursor(), whole);
}

TEST_F(PointerTest, ACaptureWithTheCrossHairShowsItUntilTheCaptureEnds) {
    client->SetCapture(wl::SystemCursor::Cross);
    EXPECT_EQ(QWidget::mouseGrabber(), client->Widget());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    client->ReleaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Qt stacks override cursors, so null here means that each one pushed by the capture was
    // popped.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Collects what Qt repaints of one widget.
class PaintedRegion : public QObject {
public:
    // Keeps a bare pointer that the destructor uses again, so the widget has to outlive this
    // object.
    explicit PaintedRegion(QWidget* w) : widget_(w) { w->installEventFilter(this); }
    ~PaintedRegion() override { widget_->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == widget_ && e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        // False lets the paint event go on to the widget, so watching changes nothing.
        return false;
    }
    QRegion region;

private:
    QWidget* widget_;
};

TEST_F(PointerTest, DrawingOnAWindowReachesTheScreenAtOnceWithoutARepaint) {
    wl::Bitmap cell(15, 15);
    {
        wl::MemoryDC dc(cell);
        dc.FillRect({0, 0, 15, 15}, wl::Brush{wl::Rgb(200, 10, 10)});
    }
    // A child window is left alone where the drawing passes under it.
    auto* child = new wl::Window(client);
    // Covers x 50 to 69 of the client. The cell drawn at x 40 to 54 therefore loses its columns 10
    // to 14 to the child.
    child->SetPlacement(50, 30, 20, 20);
    child->Create();
    SettleEvents();
    PaintedRegion painted(client->Widget());
    {
        wl::ClientDC window(*client);
        wl::MemoryDC source(cell);
        window.BitBlt(40, 30, 15, 15, source, 0, 0);
    }
    EXPECT_EQ(client->Surface().pixel(40, 30), qRgb(200, 10, 10));
    // What the window system shows of the frame holds the cell already, and no more of it.
    QWidget* top = client->Widget()->window();
    QPaintDevice* device = top->backingStore()->paintDevice();
    // Guards the cast below, which is valid only when the backing store paints into a QImage.
    ASSERT_EQ(device->devType(), QInternal::Image);
    const QImage& shown = *static_cast<QImage*>(device);
    const QPoint at = client->Widget()->mapTo(top, QPoint(40, 30));
    // qRgb gives an alpha of 255, so the alpha bits are forced on and only the colour is compared.
    EXPECT_EQ(shown.pixel(at) | 0xff000000, qRgb(200, 10, 10));
    // Client point (49, 44): the last column left of the child and the last row of the cell.
    EXPECT_EQ(shown.pixel(at + QPoint(9, 14)) | 0xff000000, qRgb(200, 10, 10));
    EXPECT_NE(shown.pixel(at + QPoint(10, 0)) | 0xff000000, qRgb(200, 10, 10));  // under the child
    EXPECT_NE(shown.pixel(at + QPoint(0, 15)) | 0xff000000, qRgb(200, 10, 10));
    // A repaint asked for with update() would wait in the event queue, so the queue is run before
    // the region is judged.
    SettleEvents();
    EXPECT_TRUE(painted.region.isEmpty());
}

// A drag's context, made at the press and kept until the release: each move draws a cell.
class HeldContextWindow : public wl::Window {
public:
    using wl::Window::Window;
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<HeldContextWindow> table(nullptr, {
            wl::OnMessage(wl::Msg::LButtonDown, &HeldContextWindow::Press),
            wl::OnMessage(wl::Msg::MouseMove, &HeldContextWindow::Move),
            wl::OnMessage(wl::Msg::LButtonUp, &HeldContextWindow::Release),
        });
        return &table;
    }
    void Press(const wl::Message&) { drag = std::make_unique<wl::ClientDC>(*this); }
    void Move(const wl::Message& m) {
        // Without a press first there is no context, and a move draws nothing.
        if (drag) drag->FillRect(wl::Rect::FromXYWH(m.point.x, m.point.y, 6, 6), wl::Brush{wl::Rgb(10, 200, 10)});
    }
    void Release(const wl::Message&) { drag.reset(); }
    std::unique_ptr<wl::ClientDC> drag;
};

TEST(HeldContext, DrawingThroughAHeldContextShowsByTheEndOfEachMessage) {
    FakeServices services;
    auto* client = new HeldContextWindow(nullptr);
    wl::FrameWindow frame(nullptr, "Held", client);
    frame.SetInitialPlacement(10, 10, 300, 200);
    frame.Create();
    SettleEvents();
    QWidget* top = client->Widget()->window();
    auto shown = [&](int x, int y) {
        // The paint device is fetched anew at each look, as the backing store may replace its
        // image.
        const QImage& screen = *static_cast<QImage*>(top->backingStore()->paintDevice());
        return screen.pixel(client->Widget()->mapTo(top, QPoint(x, y))) | 0xff000000;
    };
    auto send = [&](wl::Msg kind, int x, int y) {
        wl::Message m;
        m.kind = kind;
        m.point = {x, y};
        // Dispatching directly keeps the event loop from turning between a move and the check
        // after it, so nothing but the dispatch itself can have shown the pixels.
        client->Dispatch(m);
    };
    PaintedRegion painted(client->Widget());
    send(wl::Msg::LButtonDown, 20, 20);
    send(wl::Msg::MouseMove, 30, 20);
    // The cell covers x 30 to 35 and y 20 to 25, so (32, 22) lies inside it.
    EXPECT_EQ(shown(32, 22), qRgb(10, 200, 10));
    send(wl::Msg::MouseMove, 60, 40);
    EXPECT_EQ(shown(62, 42), qRgb(10, 200, 10));
    EXPECT_EQ(shown(32, 22), qRgb(10, 200, 10));  // the trail stays
    EXPECT_TRUE(painted.region.isEmpty());
    send(wl::Msg::LButtonUp, 60, 40);
}

TEST(HeldContext, AContextThatOutlivesItsWindowDrawsOnNothing) {
    FakeServices services;
    auto window = std::make_unique<wl::Window>(nullptr);
    window->SetPlacement(0, 0, 40, 30);
    window->Create();
    SettleEvents();
    wl::ClientDC held(*window);
    held.FillRect({0, 0, 10, 10}, wl::Brush{wl::Rgb(200, 10, 10)});
    // The context stays in scope past its window, so its destructor too runs with the window gone.
    window.reset();
    // Neither drawing nor showing what was drawn reaches the window's freed pixels.
    EXPECT_FALSE(held.IsValid());
    held.FillRect({0, 0, 10, 10}, wl::Brush{wl::Rgb(10, 200, 10)});
    held.ShowChanges();
    wl::ShowHeldDrawing();
}

}  // namespace
