// The calendar window, headless, in a frame of its own, with today fixed at 10 March 1998 and
// the sample notes of that day: the months shown, the bar's commands, month and day clicks,
// the right button, the hand-off to the desktop and notes saved while the calendar is open.

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include "calendar/calendar_commands.h"
#include "calendar/calendar_window.h"
#include "shared/base_main.h"
#include "shared/parameter_file.h"
#include "shared/program_values.h"
#include "notes/notes_file.h"
#include "platform/frame.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"

namespace {

// Stands in for the desktop: records the hand-off it is called with and marks it, as the
// desktop does.
class RecordingDesktop final : public TBaseMain {
public:
    using TBaseMain::TBaseMain;
    void ShowNotesForDate() override {
        calls.push_back(Program().handOff);
        Program().handOff.marker = kOpen;
    }
    std::vector<DateHandOff> calls;
};

// The colour of a month marker, as its picture has it.
QRgb MarkerColour(int flag) { return wl::Bitmap::FromResource(kMarkerResources[flag - 1]).Image().pixel(0, 0); }

class CalendarWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        param::Record record;
        ASSERT_TRUE(param::CreateAtStartup(record));
        ASSERT_TRUE(CreateSampleNotes(10, 3, 1998));
        Program().calendarOpen = kOpen;
        Program().desktop = desktop.Handle();
        Program().handOff = {};
        cal = new TCalenderWindow(nullptr);
        frame = std::make_unique<wl::DecoratedFrame>(nullptr, kCalendarCaption, cal);
        frame->SetInitialPlacement(2, 58, 620, 416);
        ASSERT_TRUE(frame->Create());
        SettleEvents();
        cal->UpdateWindow();
        wl::SetPlacementObserver([this](const wl::PlacementRequest& r) { placements.push_back(r); });
    }
    void TearDown() override {
        wl::SetPlacementObserver(nullptr);
        frame.reset();
        SettleEvents();
        Program().desktop = 0;
    }

    void Mouse(wl::Msg kind, int x, int y) {
        wl::Message m;
        m.kind = kind;
        m.point = {x, y};
        cal->Dispatch(m);
        cal->UpdateWindow();
    }
    void Click(int x, int y) { Mouse(wl::Msg::LButtonUp, x, y); }
    void RightClick() { Mouse(wl::Msg::RButtonDown, 300, 200); }
    void Command(int id) {
        frame->RouteCommand(id);
        if (cal->IsCreated()) cal->UpdateWindow();
    }
    void Activate(int id) {
        wl::Message m;
        m.kind = wl::Msg::Activate;
        m.id = id;
        cal->Dispatch(m);
    }
    // A point inside box n of the year view.
    static wl::Point InBox(int n) {
        const wl::Rect r = YearBoxRect(n);
        return {r.left + 50, r.top + 50};
    }
    // A window point inside the shown panel's cell of a day.
    wl::Point OnDay(int day, int dx = 20, int dy = 5) const {
        const HitBox& b = cal->DayBoxes()[day];
        return {kDetailShownAt.x + b.left + dx, kDetailShownAt.y + b.top + dy};
    }
    std::vector<YearMonth> MonthsShown() const {
        std::vector<YearMonth> months;
        for (int n = 1; n <= kMonthBoxCount; ++n) months.push_back({cal->MonthBoxes()[n].year, cal->MonthBoxes()[n].month});
        return months;
    }
    // Fifteen consecutive months from `from`.
    static std::vector<YearMonth> Months(YearMonth from) {
        std::vector<YearMonth> months;
        for (int i = 0; i < kMonthBoxCount; ++i) {
            months.push_back(from);
            if (++from.month > 12) from = {from.year + 1, 1};
        }
        return months;
    }
    QRgb Shown(wl::Point p) const { return cal->Surface().pixel(p.x, p.y); }
    // The colour the window shows in a day cell of a small month.
    QRgb SmallCell(int n, int day) const {
        const MonthBox& b = cal->MonthBoxes()[n];
        const wl::Point cell = SmallCellOrigin({b.box.left, b.box.top}, CellOfDay(ShapeOf(b.year, b.month), day));
        return Shown({cell.x + 10, cell.y + 10});  // a corner the day number never reaches
    }
    QRgb Marker(int n, int k) const {
        const wl::Point at = MarkerOrigin({cal->MonthBoxes()[n].box.left, cal->MonthBoxes()[n].box.top}, k);
        return Shown(at);
    }
    // The whole window shows the year view with the panel on it.
    bool PanelShown() const {
        const wl::Rect c = cal->GetClientRect();
        QImage want = cal->YearCanvas()->Image().copy(0, 0, c.Width(), c.Height());
        {
            QPainter p(&want);
            p.drawImage(kDetailShownAt.x, kDetailShownAt.y, cal->DetailCanvas()->Image(),
                        0, 0, kDetailPanel.Width(), kDetailPanel.Height());
        }
        return cal->Surface().copy(0, 0, c.Width(), c.Height()) == want;
    }
    bool YearShown() const {
        const wl::Rect c = cal->GetClientRect();
        return cal->Surface().copy(0, 0, c.Width(), c.Height()) == cal->YearCanvas()->Image().copy(0, 0, c.Width(), c.Height());
    }
    std::vector<std::string> RaisedTitles() const {
        std::vector<std::string> titles;
        for (const auto& p : placements)
            if (p.toTop) titles.push_back(p.title);
        return titles;
    }
    static std::int32_t NotesChangedFlag() {
        const std::string set = ReadFileBytes(param::kFileName);
        if (set.size() < 4) return -1;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(set[i]);
        return static_cast<std::int32_t>(v);
    }

    TempDirectory dir;
    FakeServices services;
    RecordingDesktop desktop{nullptr};
    TCalenderWindow* cal = nullptr;
    std::unique_ptr<wl::DecoratedFrame> frame;
    std::vector<wl::PlacementRequest> placements;
    const QRgb kRed = MarkerColour(note::kRed);
    const QRgb kBlue = MarkerColour(note::kBlue);
    const QRgb kGreen = MarkerColour(note::kGreen);
    const QRgb kPurple = MarkerColour(note::kPurple);
};

// The notes book saves a red-flagged note on 3 June 1998, as the user would from there.
bool SaveRedNoteOn3June1998() {
    LoadDateTable();
    NotesState& n = Notes();
    n.year = 1998;
    n.month = 6;
    n.day = 3;
    n.flagColour = note::kRed;
    param::Record copy;
    return SaveDayNote("Dentist", copy).ok;
}

TEST_F(CalendarWindowTest, ShowsFifteenMonthsAroundTodayAndTheYearCommandsMoveThem) {
    EXPECT_STREQ(cal->GetClassName(), "Velmora_A");
    EXPECT_EQ(frame->Title(), "Calendar - click on a month");
    EXPECT_EQ(cal->ViewState(), TCalenderWindow::kNoDetailYet);
    EXPECT_EQ(MonthsShown(), Months({1998, 1}));
    EXPECT_TRUE(YearShown());
    EXPECT_EQ(SmallCell(3, 10), qRgb(0, 255, 255));
    EXPECT_EQ(SmallCell(3, 9), qRgb(255, 255, 196));
    EXPECT_EQ(SmallCell(15, 10), qRgb(255, 255, 255));
    // The sample notes of March 1998 use all four colours.
    const QRgb colourOrder[] = {kRed, kBlue, kGreen, kPurple};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Marker(3, k), colourOrder[k - 1]) << k;

    Command(CM_YEAR_BACK);
    EXPECT_EQ(MonthsShown(), Months({1997, 1}));
    EXPECT_EQ(SmallCell(15, 10), qRgb(0, 255, 255));  // March 1998 is now the last box
    Command(CM_YEAR_FORWARD);
    Command(CM_YEAR_FORWARD);
    EXPECT_EQ(MonthsShown(), Months({1999, 1}));
    EXPECT_EQ(SmallCell(3, 10), qRgb(255, 255, 255));
    services.SetNow(1998, 3, 10);
    Command(CM_CENTRE_TODAY);
    EXPECT_EQ(MonthsShown(), Months({1998, 1}));
    EXPECT_TRUE(YearShown());
}

TEST_F(CalendarWindowTest, ShownItKeepsNoPictureOfItsCanvasesUntilItGrowsPastWhatItsPaintCovers) {
    frame->Widget()->show();
    SettleEvents();
    auto repainted = [this] { return cal->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto surface = [this] {
        const wl::Rect c = cal->GetClientRect();
        return cal->Surface().copy(0, 0, c.Width(), c.Height());
    };
    EXPECT_FALSE(cal->HoldsSurface());
    EXPECT_EQ(repainted(), surface());
    EXPECT_TRUE(YearShown());
    Click(InBox(8).x, InBox(8).y);
    SettleEvents();
    EXPECT_FALSE(cal->HoldsSurface());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(repainted(), surface());

    // Larger than the year view's 630 x 425, a right click copies more of it than a paint does.
    frame->SetWindowPos(false, 0, 0, 760, 560, wl::SWP_NOZORDER | wl::SWP_NOACTIVATE);
    SettleEvents();
    RightClick();
    SettleEvents();
    EXPECT_TRUE(cal->HoldsSurface());
    const QImage year = cal->YearCanvas()->Image();
    const QImage shown = repainted();
    EXPECT_EQ(shown.copy(0, 0, 640, 480), year.copy(0, 0, 640, 480));
    EXPECT_EQ(shown.pixel(700, 100), qRgb(cal->Background().R(), cal->Background().G(), cal->Background().B()));
}

TEST_F(CalendarWindowTest, CentringReadsTheClockAgain) {
    services.SetNow(1999, 1, 5);
    Command(CM_CENTRE_TODAY);
    EXPECT_EQ(MonthsShown(), Months({1998, 11}));
    EXPECT_EQ(SmallCell(3, 5), qRgb(0, 255, 255));
}

TEST_F(CalendarWindowTest, MonthClicksHitBoxesWithTheirEdgesOnly) {
    struct Case {
        const char* what;
        wl::Point at;
        int opens;  // box whose month opens, 0 for none
    };
    const Case cases[] = {
        {"gap between boxes 1 and 2", {125, 50}, 0},
        {"gap between rows", {50, 124}, 0},
        {"below the third row", {50, 360}, 0},
        {"right of the fifth column", {605, 50}, 0},
        {"bottom-right edge of box 1", {120, 120}, 1},
        {"top-left edge of box 7", {130, 128}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(c.at.x, c.at.y);
        if (c.opens == 0) {
            EXPECT_EQ(cal->ViewState(), TCalenderWindow::kNoDetailYet);
            EXPECT_TRUE(YearShown());
            continue;
        }
        EXPECT_EQ(cal->ViewState(), TCalenderWindow::kDetailShown);
        EXPECT_TRUE(PanelShown());
        const YearMonth m{cal->MonthBoxes()[c.opens].year, cal->MonthBoxes()[c.opens].month};
        EXPECT_EQ(cal->DayBoxes()[1].left, PanelCellOrigin({0, 0}, CellOfDay(ShapeOf(m.year, m.month), 1)).x);
        RightClick();
        EXPECT_EQ(cal->ViewState(), TCalenderWindow::kDetailClosed);
        EXPECT_TRUE(YearShown());
    }
}

TEST_F(CalendarWindowTest, WhileThePanelShowsClicksOutsideItDoNothingUntilTheRightButton) {
    Click(InBox(8).x, InBox(8).y);  // August 1998, under the panel
    ASSERT_TRUE(PanelShown());
    const std::int32_t augustFirst = cal->DayBoxes()[1].left;
    Click(InBox(1).x, InBox(1).y);  // January, outside the panel
    EXPECT_EQ(cal->ViewState(), TCalenderWindow::kDetailShown);
    EXPECT_EQ(cal->DayBoxes()[1].left, augustFirst);
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_TRUE(PanelShown());

    RightClick();
    ASSERT_TRUE(YearShown());
    Click(InBox(1).x, InBox(1).y);
    EXPECT_EQ(cal->ViewState(), TCalenderWindow::kDetailShown);
    EXPECT_EQ(cal->DayBoxes()[1].left, PanelCellOrigin({0, 0}, {4, 0}).x);  // 1 January 1998, a Thursday
    EXPECT_TRUE(PanelShown());
}

TEST_F(CalendarWindowTest, ADayClickHandsTheDayToTheDesktop) {
    Click(InBox(6).x, InBox(6).y);  // June 1998
    ASSERT_EQ(cal->ViewState(), TCalenderWindow::kDetailShown);
    const wl::Point blank{kDetailShownAt.x + 20, kDetailShownAt.y + 70};  // before the 1st (a Monday)
    const wl::Point between{OnDay(1).x + 24, OnDay(1).y};                 // between the 1st and the 2nd
    for (wl::Point p : {blank, between}) Click(p.x, p.y);
    EXPECT_TRUE(desktop.calls.empty());

    const wl::Point day3 = OnDay(3);
    Click(day3.x, day3.y);
    ASSERT_EQ(desktop.calls.size(), 1u);
    EXPECT_EQ(desktop.calls[0].year, 1998);
    EXPECT_EQ(desktop.calls[0].month, 6);
    EXPECT_EQ(desktop.calls[0].day, 3);
    EXPECT_EQ(Program().handOff.marker, kOpen);
    EXPECT_EQ(cal->ViewState(), TCalenderWindow::kDetailShown);

    // A year command keeps the picture of the panel but moves the month box under it.
    Command(CM_YEAR_FORWARD);
    EXPECT_TRUE(PanelShown());
    Click(day3.x, day3.y);
    ASSERT_EQ(desktop.calls.size(), 2u);
    EXPECT_EQ(desktop.calls[1].year, 1999);
}

TEST_F(CalendarWindowTest, ANoteSavedMeanwhileShowsAtTheNextPaint) {
    Click(InBox(6).x, InBox(6).y);  // June 1998: samples on the 2nd (blue) and the 16th (green)
    const wl::Point flagAt{OnDay(3, kFlagOffset.x + 9, kFlagOffset.y + 4)};
    ASSERT_EQ(Shown(flagAt), qRgb(255, 255, 255));
    ASSERT_EQ(Marker(6, 1), kBlue);
    ASSERT_EQ(Marker(6, 2), kGreen);

    Activate(1);
    cal->UpdateWindow();
    Activate(0);
    EXPECT_FALSE(cal->IsInvalid());

    ASSERT_TRUE(SaveRedNoteOn3June1998());
    ASSERT_EQ(NotesChangedFlag(), 1);

    // Coming back to the calendar repaints it.
    Activate(1);
    EXPECT_TRUE(cal->IsInvalid());
    cal->UpdateWindow();
    EXPECT_EQ(NotesChangedFlag(), 0);
    EXPECT_EQ(cal->ViewState(), TCalenderWindow::kDetailShown);
    EXPECT_EQ(Shown(flagAt), qRgb(255, 0, 0));
    EXPECT_EQ(Marker(6, 1), kRed);
    EXPECT_EQ(Marker(6, 2), kBlue);
    EXPECT_EQ(Marker(6, 3), kGreen);
}

TEST_F(CalendarWindowTest, NotesChangedWhileThePanelIsClosedReachTheSmallMonthsAndTheNextPanel) {
    ASSERT_TRUE(SaveRedNoteOn3June1998());
    cal->Invalidate(false);
    cal->UpdateWindow();
    EXPECT_EQ(NotesChangedFlag(), 0);
    EXPECT_EQ(Marker(6, 1), kRed);  // the small month follows at once

    Click(InBox(6).x, InBox(6).y);
    EXPECT_EQ(Shown(OnDay(3, kFlagOffset.x + 9, kFlagOffset.y + 4)), qRgb(255, 0, 0));
}

TEST_F(CalendarWindowTest, MoreInformationExplainsTheCalendar) {
    Command(CM_CALENDAR_INFO);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].owner, cal);
    EXPECT_EQ(services.boxes[0].caption, "Calendar");
    EXPECT_EQ(services.boxes[0].flags, unsigned(wl::MB_OK | wl::MB_ICONINFORMATION));
    EXPECT_EQ(services.boxes[0].text,
              "Click on a month with the left mouse button to show the days in more detail, flags indicate "
              "special notes you may have set.  You can then click on any day and enter or amend notes and set "
              "or amend a colored flag.");
}

class CalendarClosingTest : public CalendarWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CalendarClosingTest, ClosingClearsTheMarkerAndRaisesTheDesktop) {
    wl::FrameWindow desk(nullptr, kDesktopCaption, nullptr);
    desk.SetInitialPlacement(0, 0, 640, 480);
    ASSERT_TRUE(desk.Create());
    SettleEvents();
    placements.clear();
    if (GetParam()) Command(CM_CALENDAR_CLOSE);
    else frame->CloseWindow();
    SettleEvents();
    EXPECT_EQ(Program().calendarOpen, kClosed);
    EXPECT_EQ(RaisedTitles(), (std::vector<std::string>{kDesktopCaption}));
    EXPECT_FALSE(frame->IsCreated());
    EXPECT_FALSE(wl::FindTopLevel(kCalendarCaption));
    EXPECT_EQ(cal->YearCanvas(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ByCommandAndByFrame, CalendarClosingTest, ::testing::Bool());

// Saves the year canvas and the window with each kind of panel when VELMORA_CALENDAR_PNG_DIR
// names a directory, for looking at the pictures.

}  // namespace
