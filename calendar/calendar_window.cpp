#include "calendar/calendar_window.h"

#include "calendar/calendar_commands.h"
#include "calendar/day_cursor.h"
#include "platform/keyboard.h"
#include "shared/base_main.h"
#include "shared/program_values.h"
#include "shared/tooltip_step.h"
#include "shared/window_placement.h"
#include "platform/dc.h"
#include "platform/services.h"
#include "support/date.h"

namespace {

// What the window shows of its canvases: 630 x 425 from the top-left corner. The year view is
// drawn on 640 x 480 of the year canvas.
constexpr wl::Size kShown{630, 425};
constexpr wl::Size kYearArea{640, 480};

constexpr int kRightButtonReady = 77;

constexpr const char* kInfoCaption = "Calendar";
constexpr const char* kInfoText =
    "Click on a month with the left mouse button to show the days in more detail, flags indicate special "
    "notes you may have set.  You can then click on any day and enter or amend notes and set or amend a "
    "colored flag.";

std::unique_ptr<wl::Bitmap> LoadBitmap(int id) { return std::make_unique<wl::Bitmap>(wl::Bitmap::FromResource(id)); }

}  // namespace

TCalenderWindow::TCalenderWindow(wl::Window* parent) : TBaseCAL(parent) {}

TCalenderWindow::~TCalenderWindow() = default;

const wl::ResponseTableBase* TCalenderWindow::Responses() const {
    static const wl::ResponseTable<TCalenderWindow> table(nullptr, {
        wl::OnCommand(CM_CALENDAR_CLOSE, &TCalenderWindow::CmClose),
        wl::OnCommand(CM_YEAR_BACK, &TCalenderWindow::CmYearBack),
        wl::OnCommand(CM_YEAR_FORWARD, &TCalenderWindow::CmYearForward),
        wl::OnCommand(CM_CENTRE_TODAY, &TCalenderWindow::CmCentre),
        wl::OnCommand(CM_CALENDAR_INFO, &TCalenderWindow::CmInfo),
        wl::OnMouse(wl::Msg::LButtonUp, &TCalenderWindow::EvLButtonUp),
        wl::OnMouse(wl::Msg::RButtonDown, &TCalenderWindow::EvRButtonDown),
        // The layer keeps a window's pixels when it is uncovered, so coming to the front stands
        // for the repaint of its covered parts; that paint picks up notes saved meanwhile.
        wl::OnMessage(wl::Msg::Activate, &TCalenderWindow::EvActivate),
        wl::OnKey(&TCalenderWindow::EvKey),
        wl::OnMessage(wl::Msg::SetFocus, &TCalenderWindow::EvFocus),
        wl::OnMessage(wl::Msg::KillFocus, &TCalenderWindow::EvFocus),
    });
    return &table;
}

void TCalenderWindow::SetupWindow() {
    TBaseCAL::SetupWindow();
    // What it shows is its canvases, put on it again whenever the toolkit needs them.
    SetPaintedAgainWhenNeeded();
    grownPastShown_ = false;
    UseKeys(*this, kCalendarKeys);
    yearCanvas_ = std::make_unique<wl::Bitmap>(kYearCanvasSize.cx, kYearCanvasSize.cy);
    detailCanvas_ = std::make_unique<wl::Bitmap>(kDetailCanvasSize.cx, kDetailCanvasSize.cy);
    {
        wl::MemoryDC year(*yearCanvas_);
        year.FillRect({0, 0, kYearArea.cx, kYearArea.cy}, wl::Brush{wl::GetSysColor(wl::COLOR_BTNFACE)});
    }
    for (int i = 0; i < 4; ++i) {
        opaqueFlags_[i] = LoadBitmap(kOpaqueFlagResources[i]);
        maskedFlags_[i] = LoadBitmap(kMaskedFlagResources[i]);
    }
    flagMask_ = LoadBitmap(kFlagMaskResource);
    for (int i = 0; i < 4; ++i) markers_[i] = LoadBitmap(kMarkerResources[i]);

    paintCount_ = 0;
    rightButtonSwitch_ = kRightButtonReady;
    ReadFlags();
    viewState_ = kNoDetailYet;
    ReadToday();
    cursor_ = today_;
    SetTabFocus(true);
    wl::DescribeToReaders(*this, "Months", wl::ContentRole::Panel);
    TooltipStep(tooltipFlag_);
}

void TCalenderWindow::ReadFlags() {
    flaggedCount_ = ReadFlaggedDates(flagged_);
    flagIndex_ = FlagIndex(flagged_, flaggedCount_);
}

void TCalenderWindow::ReadToday() {
    CurrentDate(today_.day, today_.month, today_.year);
    centre_ = {today_.year, today_.month};
}

MarkerBitmaps TCalenderWindow::Markers() const {
    MarkerBitmaps m;
    for (int i = 0; i < 4; ++i) m.byColour[i] = markers_[i].get();
    return m;
}

FlagBitmaps TCalenderWindow::Flags() const {
    FlagBitmaps f;
    for (int i = 0; i < 4; ++i) {
        f.opaque[i] = opaqueFlags_[i].get();
        f.masked[i] = maskedFlags_[i].get();
    }
    f.mask = flagMask_.get();
    return f;
}

void TCalenderWindow::DrawYear() {
    if (!yearCanvas_) return;
    wl::MemoryDC year(*yearCanvas_);
    DrawYearView(year, centre_, today_, flagIndex_, Markers(), monthBoxes_);
    cursor_ = ClampToView(centre_, cursor_);
    wl::ContentChanged(*this);
}

void TCalenderWindow::ShowMonthDetail(int box) {
    if (!detailCanvas_ || box < 0 || box > kMonthBoxCount) return;
    wl::MemoryDC detail(*detailCanvas_);
    DrawMonthDetail(detail, monthBoxes_[box], today_, flagIndex_, Flags(), dayBoxes_);
    viewState_ = kDetailShown;
    wl::ContentChanged(*this);
}

void TCalenderWindow::Paint(wl::DC& dc, bool, const wl::Rect&) {
    if (!yearCanvas_) return;
    if (paintCount_ == 0) {
        paintCount_ = 1;
        DrawYear();
        wl::MemoryDC year(*yearCanvas_);
        dc.BitBlt(0, 0, kShown.cx, kShown.cy, year, 0, 0);
        return;
    }
    paintCount_ = 99;
    ReloadIfNotesChanged();
    PaintShown(dc);
}

void TCalenderWindow::PaintShown(wl::DC& dc) {
    if (!yearCanvas_) return;
    wl::MemoryDC year(*yearCanvas_);
    dc.BitBlt(0, 0, kShown.cx, kShown.cy, year, 0, 0);
    // The panel lies wholly inside what the window shows: put on the year view there, it shows
    // what a picture of the two put together would, without a third canvas to hold it.
    static_assert(kDetailShownAt.x + kDetailPanel.Width() <= kShown.cx &&
                  kDetailShownAt.y + kDetailPanel.Height() <= kShown.cy);
    if (viewState_ == kDetailShown) {
        wl::MemoryDC detail(*detailCanvas_);
        dc.BitBlt(kDetailShownAt.x, kDetailShownAt.y, kDetailPanel.Width(), kDetailPanel.Height(), detail, 0, 0);
    }
    if (ShowsFocusMark()) dc.DrawFocusRect(CursorMark());
}

// The window shows its canvases, and keeps no picture of them while it is no larger than what
// its paint covers. Once larger, a right click's wider copy of the year view can leave pixels
// there that no paint draws again: from then on it keeps them.
bool TCalenderWindow::CanLetPixelsGo() {
    const wl::Rect c = GetClientRect();
    grownPastShown_ = grownPastShown_ || c.Width() > kShown.cx || c.Height() > kShown.cy;
    return !grownPastShown_;
}

void TCalenderWindow::ReloadIfNotesChanged() {
    // A Parameter file that cannot be read only means no reload at this paint.
    if (!param::ClearNotesChangedIfSet(record_)) return;
    ReadFlags();
    Invalidate(false);
    // The small months show the new markers whether or not a month is open in detail.
    if (viewState_ == kDetailShown) ShowMonthDetail(rememberedBox_);
    DrawYear();
}

void TCalenderWindow::EvLButtonUp(wl::Point p) {
    if (viewState_ == kDetailShown) {
        DayClick(p);
        return;
    }
    MonthClick(p);
    Invalidate(false);
}

void TCalenderWindow::MonthClick(wl::Point p) {
    rememberedBox_ = MonthBoxAt(monthBoxes_, p);
    // Box 0 never holds a year, so a click outside every box does nothing.
    if (monthBoxes_[rememberedBox_].year <= 1900) return;
    ShowMonthDetail(rememberedBox_);
    // The keys go on in the month the mouse opened.
    const MonthBox& box = monthBoxes_[rememberedBox_];
    if (BoxOfDay(centre_, cursor_) != rememberedBox_) cursor_ = {1, box.month, box.year};
}

void TCalenderWindow::DayClick(wl::Point p) {
    const int day = DayBoxAt(dayBoxes_, {p.x - kDetailShownAt.x, p.y - kDetailShownAt.y});
    if (day == 0) return;
    HandDayToNotes(day);
}

void TCalenderWindow::HandDayToNotes(int day) {
    const MonthBox& box = monthBoxes_[rememberedBox_];
    ProgramValues& program = Program();
    program.handOff.year = box.year;
    program.handOff.month = box.month;
    program.handOff.day = day;
    if (auto* desktop = wl::WindowOf<TBaseMain>(program.desktop)) desktop->ShowNotesForDate();
}

void TCalenderWindow::EvRButtonDown(wl::Point) {
    if (rightButtonSwitch_ != kRightButtonReady || !yearCanvas_) return;
    viewState_ = kDetailClosed;
    wl::ContentChanged(*this);
    {
        wl::ClientDC window(*this);
        wl::MemoryDC year(*yearCanvas_);
        window.BitBlt(0, 0, kYearArea.cx, kYearArea.cy, year, 0, 0);
    }
    Invalidate(false);
}

void TCalenderWindow::EvActivate(const wl::Message& m) {
    if (m.id == 1) Invalidate(false);
}

// ---- The keyboard ---------------------------------------------------------------------------

void TCalenderWindow::EvKey(int key, unsigned) {
    const struct {
        int key;
        CursorStep step;
    } kSteps[] = {
        {wl::VK_LEFT, CursorStep::DayBack},    {wl::VK_RIGHT, CursorStep::DayOn},
        {wl::VK_UP, CursorStep::WeekBack},     {wl::VK_DOWN, CursorStep::WeekOn},
        {wl::VK_PRIOR, CursorStep::MonthBack}, {wl::VK_NEXT, CursorStep::MonthOn},
    };
    for (const auto& s : kSteps)
        if (s.key == key) return MoveCursorTo(MoveCursor(centre_, cursor_, s.step));
    switch (key) {
        case wl::VK_HOME:
            // Today, centring the view on it when it is not shown, as the centre button does.
            if (!BoxOfDay(centre_, today_)) CmCentre();
            MoveCursorTo(today_);
            return;
        case wl::VK_RETURN: EnterOnCursor(); return;
        case wl::VK_ESCAPE:
            if (viewState_ == kDetailShown) EvRButtonDown({});
            return;
    }
}

void TCalenderWindow::MoveCursorTo(CalendarDay d) {
    cursor_ = d;
    // With the panel shown, the cursor takes it along to the month it moves into.
    const int box = BoxOfDay(centre_, cursor_);
    if (viewState_ == kDetailShown && box != rememberedBox_ && box != 0) {
        rememberedBox_ = box;
        ShowMonthDetail(box);
    }
    Invalidate(false);
    wl::ContentCursorMoved(*this);
}

void TCalenderWindow::EnterOnCursor() {
    const int box = BoxOfDay(centre_, cursor_);
    if (box == 0) return;
    if (viewState_ == kDetailShown) {
        HandDayToNotes(cursor_.day);
        return;
    }
    rememberedBox_ = box;
    ShowMonthDetail(box);
    Invalidate(false);
    wl::ContentCursorMoved(*this);
}

void TCalenderWindow::EvFocus(const wl::Message&) { Invalidate(false); }

wl::Rect TCalenderWindow::CursorMark() const {
    const GridCell cell = CellOfDay(ShapeOf(cursor_.year, cursor_.month), cursor_.day);
    if (viewState_ == kDetailShown) {
        const wl::Point at = PanelCellOrigin(kDetailShownAt, cell);
        return wl::Rect::FromXYWH(at.x - 1, at.y - 1, kPanelCellSize + 2, kPanelCellSize + 2);
    }
    const wl::Rect box = YearBoxRect(BoxOfDay(centre_, cursor_));
    const wl::Point at = SmallCellOrigin({box.left, box.top}, cell);
    return wl::Rect::FromXYWH(at.x - 1, at.y - 1, kSmallCellSize + 2, kSmallCellSize + 2);
}

std::vector<wl::AccessiblePart> TCalenderWindow::DescribeContent() const {
    std::vector<wl::AccessiblePart> parts;
    auto table = [&](const MonthBox& month, const std::string& name, wl::Rect rect, bool detail) {
        wl::AccessiblePart part{wl::AccessiblePart::Kind::Table, name, rect, 7, {}};
        const MonthShape shape = ShapeOf(month.year, month.month);
        const wl::Point origin = detail ? kDetailShownAt : wl::Point{rect.left, rect.top};
        const int size = detail ? kPanelCellSize : kSmallCellSize;
        // The cells before the 1st hold no day and are named by nothing.
        for (int i = 0; i < shape.first + shape.days; ++i) {
            const int day = i - shape.first + 1;
            const wl::Point at = detail ? PanelCellOrigin(origin, {i % 7, i / 7}) : SmallCellOrigin(origin, {i % 7, i / 7});
            wl::AccessibleCell cell{{}, wl::Rect::FromXYWH(at.x, at.y, size, size), false};
            if (day >= 1) {
                const CalendarDay d{day, month.month, month.year};
                cell.name = DayName(d, flagIndex_.Flag(d.year, d.month, d.day));
                cell.cursor = detail == (viewState_ == kDetailShown) && d.day == cursor_.day &&
                              d.month == cursor_.month && d.year == cursor_.year;
            }
            part.cells.push_back(std::move(cell));
        }
        parts.push_back(std::move(part));
    };
    for (int n = 1; n <= kMonthBoxCount; ++n) {
        const MonthBox& month = monthBoxes_[n];
        if (month.year == 0) continue;
        table(month, std::string(MonthName(month.month)) + " " + std::to_string(month.year), YearBoxRect(n), false);
    }
    if (viewState_ == kDetailShown) {
        const MonthBox& month = monthBoxes_[rememberedBox_];
        table(month, std::string(MonthName(month.month)) + " " + std::to_string(month.year) + " in detail",
              wl::Rect::FromXYWH(kDetailShownAt.x, kDetailShownAt.y, kDetailPanel.Width(), kDetailPanel.Height()),
              true);
    }
    return parts;
}

// ---- Commands -------------------------------------------------------------------------------

void TCalenderWindow::CmYearBack() {
    --centre_.year;
    DrawYear();
    Invalidate(false);
}

void TCalenderWindow::CmYearForward() {
    ++centre_.year;
    DrawYear();
    Invalidate(false);
}

void TCalenderWindow::CmCentre() {
    ReadToday();
    DrawYear();
    Invalidate(false);
}

void TCalenderWindow::CmInfo() {
    wl::Sys().MessageBox(this, kInfoText, kInfoCaption, wl::MB_OK | wl::MB_ICONINFORMATION);
}

void TCalenderWindow::CmClose() {
    CanClose();
    // The frame closes itself once its client is gone.
    Destroy();
}

void TCalenderWindow::ReleaseObjects() {
    yearCanvas_.reset();
    detailCanvas_.reset();
    for (auto& b : opaqueFlags_) b.reset();
    for (auto& b : maskedFlags_) b.reset();
    flagMask_.reset();
    for (auto& b : markers_) b.reset();
}

bool TCalenderWindow::CanClose() {
    ReleaseObjects();
    Program().calendarOpen = kClosed;
    BringToTop(kDesktopCaption);
    return true;
}
