// The world view, headless, in a frame of its own, with the clock fixed at 14:37 on 10 March
// 1998: the house where the Parameter file says, home set by a click, the overlays switched
// on and off, the plane and the boat drawn over the back buffer, and nothing moving once the
// window has closed.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "shared/parameter_file.h"
#include "shared/program_values.h"
#include "platform/cursor_clip.h"
#include "platform/frame.h"
#include "tests/fake_services.h"
#include "world/world_commands.h"
#include "world/world_window.h"

namespace {

QImage Picture(int id) { return wl::Bitmap::FromResource(id).Image().convertToFormat(QImage::Format_RGB32); }

bool IsBlack(QRgb p) { return (p & 0xffffff) == 0; }

// Whether the house stands with its top-left at a window point: every pixel of its shape that
// lies on the window shows the house's picture.
bool HouseAt(const QImage& surface, wl::Point at) {
    const QImage picture = Picture(72), mask = Picture(73);
    int shown = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            if (!IsBlack(mask.pixel(x, y)) || !surface.valid(at.x + x, at.y + y)) continue;
            if (surface.pixel(at.x + x, at.y + y) != picture.pixel(x, y)) return false;
            ++shown;
        }
    return shown > 0;
}

// Whether a sprite's cell on the window shows the back buffer with the picture laid over it
// through its mask; with no picture, the back buffer alone.
::testing::AssertionResult CellShows(const QImage& surface, const QImage& back, wl::Point at, int size,
                                     int picture = 0, int mask = 0) {
    const QImage p = picture ? Picture(picture) : QImage(), m = mask ? Picture(mask) : QImage();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool shape = !m.isNull() && x < m.width() && y < m.height() && IsBlack(m.pixel(x, y));
            const QRgb want = shape ? p.pixel(x, y) : back.pixel(at.x + x, at.y + y);
            if (surface.pixel(at.x + x, at.y + y) != want)
                return ::testing::AssertionFailure() << "cell pixel " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

QImage Area(const QImage& image, const wl::Rect& r) { return image.copy(r.left, r.top, r.Width(), r.Height()); }

int WhitePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == 0xffffff;
    return n;
}

int CyanPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == 0x00ffff;
    return n;
}

// A record in which every byte says where it is, with home at (250, 250).
param::Record PatternRecord() {
    param::Record r;
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i * 7 + 3);
    param::SetInt(r, param::kHomeX, 250);
    param::SetInt(r, param::kHomeY, 250);
    return r;
}

void WriteParameterFile(const param::Record& r, std::size_t bytes = param::kRecordSize) {
    std::ofstream out(param::kFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(bytes));
}

param::Record ParameterFile() {
    const std::string bytes = ReadFileBytes(param::kFileName);
    param::Record r{};
    EXPECT_EQ(bytes.size(), param::kRecordSize);
    std::copy_n(bytes.begin(), std::min(bytes.size(), r.size()), r.begin());
    return r;
}

// Stores a home as another window would, without the world view knowing.
void StoreHome(int x, int y) {
    param::Record r{};
    ASSERT_EQ(param::ReadModifyWrite(r, [x, y](param::Record& rec) {
        param::SetInt(rec, param::kHomeX, x);
        param::SetInt(rec, param::kHomeY, y);
    }), param::ReadStatus::Ok);
}

class WorldWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.SetNow(1998, 3, 10, 14, 37);
        WriteParameterFile(PatternRecord());
        ResetDesktopState();
        world = new TWorldWin(nullptr, [] { return 0; });
        frame = std::make_unique<wl::FrameWindow>(nullptr, kWorldCaption, world);
        frame->SetInitialPlacement(10, 70, 620, 400);
        ASSERT_TRUE(frame->Create());
        SettleEvents();
        world->UpdateWindow();
    }
    void TearDown() override {
        frame.reset();
        SettleEvents();
        wl::FreeCursor();
    }

    const QImage& Surface() const { return world->Surface(); }
    const QImage& Back() const { return world->BackBuffer()->Image(); }
    void Command(int id) { frame->RouteCommand(id); }
    void Send(wl::Msg kind, int id = 0, wl::Point at = {}) {
        wl::Message m;
        m.kind = kind;
        m.id = id;
        m.point = at;
        world->Dispatch(m);
    }
    void PlaneTick() { Send(wl::Msg::User, kPlaneTickMessage); }
    void BoatTick() { Send(wl::Msg::Timer, kBoatTimerId); }

    TempDirectory dir;
    FakeServices services;
    TWorldWin* world = nullptr;
    std::unique_ptr<wl::FrameWindow> frame;
};

TEST_F(WorldWindowTest, TheStoredHomeDrawsTheHouseThereAtTheFirstPaint) {
    EXPECT_EQ(Program().worldOpen, kOpen);
    EXPECT_EQ(world->Home(), (wl::Point{250, 250}));
    EXPECT_TRUE(HouseAt(Surface(), {275, 250}));
    EXPECT_FALSE(HouseAt(Surface(), {225, 200}));  // where home starts before the file is read
    EXPECT_TRUE(world->PlaneTimerRunning());
}

TEST_F(WorldWindowTest, AHomeFromADamagedFileIsUsedAsItIsWithoutFault) {
    const struct {
        int x, y;
        bool houseShown;
    } homes[] = {{2147483647, -2147483647 - 1, false}, {-2147483647 - 1, 2147483647, false}, {-10, -10, true}};
    for (const auto& home : homes) {
        SCOPED_TRACE(std::to_string(home.x) + "," + std::to_string(home.y));
        StoreHome(home.x, home.y);
        world->RedrawWorld();
        EXPECT_EQ(world->Home(), (wl::Point{home.x, home.y}));
        // Partly off the picture, the part that is on it shows.
        if (home.houseShown) {
            EXPECT_TRUE(HouseAt(Surface(), {home.x + 25, home.y}));
        }
    }
}

TEST_F(WorldWindowTest, AClickAfterSetHomeStoresItWithEveryOtherByteAsItWas) {
    const param::Record before = ParameterFile();
    // A button-up with no set home before it changes nothing.
    Send(wl::Msg::LButtonUp, 0, {300, 200});
    EXPECT_EQ(ParameterFile(), before);
    EXPECT_EQ(world->Home(), (wl::Point{250, 250}));

    const wl::Rect whole = wl::GetClipCursor();
    const wl::Rect prompt{270, 10, 600, 26};
    Command(CM_SET_HOME);
    const wl::Rect r = world->GetWindowRect();
    EXPECT_EQ(wl::GetClipCursor(), (wl::Rect{r.left + 25, r.top, r.right - 25, r.bottom - 50}));
    EXPECT_EQ(QWidget::mouseGrabber(), world->Widget());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_GT(CyanPixels(Area(Surface(), prompt)), CyanPixels(Area(Back(), prompt)) + 100);

    Send(wl::Msg::LButtonUp, 0, {100, 150});
    EXPECT_EQ(world->Home(), (wl::Point{65, 140}));
    param::Record expected = before;
    param::SetInt(expected, param::kHomeX, 65);
    param::SetInt(expected, param::kHomeY, 140);
    const param::Record after = ParameterFile();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 40, after.begin() + 48),
              (std::vector<std::uint8_t>{65, 0, 0, 0, 140, 0, 0, 0}));
    // The house's centre lands on the click; the pointer is free again and no capture is left.
    EXPECT_TRUE(HouseAt(Surface(), {90, 140}));
    EXPECT_EQ(wl::GetClipCursor(), whole);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(services.boxes.empty());
}

// A record another window changed since this one read it, then cut to 1499 bytes.
param::Record ChangedElsewhere() {
    param::Record r = PatternRecord();
    param::SetInt(r, param::kPuzzleMode, 2);
    param::SetInt(r, param::kColumnSources + 4 * 7, 5);
    param::SetPicturePath(r, "/home/user/pictures/own.bmp");
    return r;
}

TEST_F(WorldWindowTest, WithoutAWholeRecordTheClickSaysSoAndWritesAFullOne) {
    const struct {
        const char* file;
        void (*spoil)();
        std::size_t kept;  // bytes the file held, which the new record keeps
    } cases[] = {
        {"short", [] { WriteParameterFile(PatternRecord(), 10); }, 10},
        {"missing", [] { std::filesystem::remove(param::kFileName); }, 0},
        {"1499 bytes of a record changed elsewhere", [] { WriteParameterFile(ChangedElsewhere(), 1499); }, 1499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        services.boxes.clear();
        c.spoil();
        Command(CM_SET_HOME);
        Send(wl::Msg::LButtonUp, 0, {300, 200});
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, "creating parameter file");
        EXPECT_EQ(services.boxes[0].caption, "New parameter file will be created");
        EXPECT_EQ(services.boxes[0].flags, unsigned(wl::MB_ICONINFORMATION));
        // Every byte the file held, the rest from the copy the window read at its last redraw,
        // and the new home.
        param::Record expected = PatternRecord();
        const param::Record held = c.kept == 1499 ? ChangedElsewhere() : PatternRecord();
        std::copy_n(held.begin(), c.kept, expected.begin());
        param::SetInt(expected, param::kHomeX, 265);
        param::SetInt(expected, param::kHomeY, 190);
        EXPECT_EQ(ParameterFile(), expected);
    }
}

TEST_F(WorldWindowTest, ClosingWhileHomeIsAwaitedFreesThePointerAndKeepsHome) {
    const wl::Rect whole = wl::GetClipCursor();
    const param::Record before = ParameterFile();
    Command(CM_SET_HOME);
    frame->CloseWindow();
    EXPECT_EQ(wl::GetClipCursor(), whole);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(ParameterFile(), before);
    EXPECT_EQ(Program().worldOpen, kClosed);
}

TEST_F(WorldWindowTest, HidingAnOverlayRecomposesTheViewShowingOneDrawsOverWhatIsShown) {
    const QImage plain = Surface().copy();
    const wl::Rect london{300, 105, 350, 125};

    Command(CM_SHOW_CITIES);
    const QImage labelled = Area(Surface(), london);
    EXPECT_NE(labelled, Area(plain, london));
    EXPECT_GT(WhitePixels(labelled), 20);
    EXPECT_EQ(Area(Back(), london), labelled);

    // Showing draws over what is there: a home stored meanwhile does not move the house.
    StoreHome(250, 200);
    Command(CM_SHOW_CITIES);
    EXPECT_EQ(Area(Surface(), london), labelled);
    EXPECT_TRUE(HouseAt(Surface(), {275, 250}));

    // Hiding recomposes: the labels go and the house moves to the stored home.
    Command(CM_HIDE_CITIES);
    EXPECT_EQ(Area(Surface(), london), Area(plain, london));
    EXPECT_TRUE(HouseAt(Surface(), {275, 200}));

    Command(CM_SHOW_GRID);
    EXPECT_EQ(Surface().pixel(49, 30) & 0xffffff, 0xffffffu);  // the westmost line's first dot
    EXPECT_EQ(Surface().pixel(49, 31), plain.pixel(49, 31));
    EXPECT_EQ(Back().pixel(49, 30) & 0xffffff, 0xffffffu);
    Command(CM_HIDE_GRID);
    EXPECT_EQ(Surface().pixel(49, 30), plain.pixel(49, 30));

    // The information changes nothing.
    const QImage shown = Surface().copy();
    Command(CM_WORLD_INFO);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].caption, "World View");
    EXPECT_EQ(services.boxes[0].text.rfind("Set HOME to where you live", 0), 0u);
    EXPECT_EQ(Surface(), shown);
}

TEST_F(WorldWindowTest, ThePlaneAndTheBoatAreLaidOverTheBackBufferOnTheWindowOnly) {
    const QImage back = Back().copy();

    Command(CM_START_PLANE);
    PlaneTick();
    ASSERT_EQ(world->Plane().code, 135);
    ASSERT_EQ((wl::Point{world->Plane().x, world->Plane().y}), (wl::Point{301, 81}));
    EXPECT_TRUE(CellShows(Surface(), back, {326, 81}, 15, 65, 70));
    Command(CM_STOP_PLANE);
    PlaneTick();
    EXPECT_EQ(world->Plane().running, 0);
    EXPECT_TRUE(CellShows(Surface(), back, {326, 81}, 15));

    // The boat's east-bound picture has a 20 x 20 mask in its 22 x 22 cell.
    Command(CM_START_BOAT);
    EXPECT_TRUE(world->HasTimer(kBoatTimerId));
    BoatTick();
    ASSERT_EQ((wl::Point{world->Boat().x, world->Boat().y}), (wl::Point{191, 100}));
    EXPECT_TRUE(CellShows(Surface(), back, {216, 100}, 22, 60, 61));
    Command(CM_STOP_BOAT);
    BoatTick();
    EXPECT_TRUE(CellShows(Surface(), back, {216, 100}, 22));
    EXPECT_FALSE(world->HasTimer(kBoatTimerId));

    EXPECT_EQ(Back(), back);
}

TEST_F(WorldWindowTest, ThePlaneTimerSleepsWhileNoPlaneFlies) {
    EXPECT_TRUE(world->PlaneTimerRunning());
    EXPECT_TRUE(world->PlaneTimerSleeping());
    // Until a plane first flies the event loop does not even watch the timer.
    EXPECT_FALSE(world->PlaneTimerWatched());
    Command(CM_START_PLANE);
    EXPECT_FALSE(world->PlaneTimerSleeping());
    EXPECT_TRUE(world->PlaneTimerWatched());
    PlaneTick();
    // Asked to stop, the plane still needs the tick that erases it.
    Command(CM_STOP_PLANE);
    EXPECT_FALSE(world->PlaneTimerSleeping());
    PlaneTick();
    EXPECT_TRUE(world->PlaneTimerSleeping());
    Command(CM_START_PLANE);
    EXPECT_FALSE(world->PlaneTimerSleeping());
}

// The view as a new window in a frame of its own shows it, with the clock and file as they are.
QImage OpenedView() {
    auto* world = new TWorldWin(nullptr, [] { return 0; });
    wl::FrameWindow frame(nullptr, kWorldCaption, world);
    frame.SetInitialPlacement(10, 70, 620, 400);
    if (!frame.Create()) return {};
    SettleEvents();
    world->UpdateWindow();
    QImage shown = world->Surface().copy();
    frame.RouteCommand(CM_WORLD_CLOSE);
    SettleEvents();
    return shown;
}

// Composed out of sight while the desktop waits, the view opens no window, writes no file and
// marks nothing open, so the desktop still builds it on its command; and it is drawn as before.
TEST(WorldPreparation, ComposedOutOfSightTheViewLeavesNothingBehind) {
    TempDirectory dir;
    FakeServices services;
    services.SetNow(1998, 3, 10, 14, 37);
    WriteParameterFile(PatternRecord());
    ResetDesktopState();
    const QImage before = OpenedView();
    ASSERT_FALSE(before.isNull());
    ResetDesktopState();
    const std::string file = ReadFileBytes(param::kFileName);
    const qsizetype windows = QApplication::topLevelWidgets().size();

    TWorldWin::PrepareOutOfSight();
    SettleEvents();
    EXPECT_EQ(Program().worldOpen, kClosed);
    EXPECT_EQ(Program().world, wl::WindowHandle{0});
    EXPECT_EQ(ReadFileBytes(param::kFileName), file);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    EXPECT_EQ(OpenedView(), before);
}

TEST_F(WorldWindowTest, NothingMovesAfterTheWindowClosesAndLateTicksAreIgnored) {
    Command(CM_START_PLANE);
    Command(CM_START_BOAT);
    PlaneTick();
    BoatTick();
    Command(CM_WORLD_CLOSE);
    EXPECT_EQ(Program().worldOpen, kClosed);
    EXPECT_FALSE(world->PlaneTimerRunning());
    EXPECT_FALSE(world->HasTimer(kBoatTimerId));
    const PlaneState plane = world->Plane();
    const BoatState boat = world->Boat();
    const QImage shown = Surface().copy();

    // A tick already queued, the boat's timer, the desktop's refresh: none moves anything.
    PlaneTick();
    BoatTick();
    world->RedrawWorld();
    SettleEvents();
    EXPECT_EQ((wl::Point{world->Plane().x, world->Plane().y}), (wl::Point{plane.x, plane.y}));
    EXPECT_EQ((wl::Point{world->Boat().x, world->Boat().y}), (wl::Point{boat.x, boat.y}));
    EXPECT_EQ(Surface(), shown);
}

}  // namespace
