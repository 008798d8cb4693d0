#include "clock/time_window.h"

#include <string>
#include <vector>

#include "clock/clock_text.h"
#include "shared/classic_colours.h"
#include "shared/program_values.h"
#include "shared/velmora_frames.h"
#include "shared/window_placement.h"
#include "platform/accessibility.h"
#include "platform/dc.h"

namespace {

constexpr wl::Accelerator kClockKeys[] = {{"Ctrl+W", wl::SC_CLOSE}};

constexpr wl::Point kTimeAt{5, 5};
constexpr wl::Point kDateAt{19, 42};
constexpr wl::Point kYearAt{90, 42};
constexpr int kDateHeight = 15;
constexpr int kDateWeight = 200;
constexpr int kTimeHeight = 35;
constexpr int kTimeWeight = 600;

wl::FontRequest ClockFont(int height, int weight) {
    return wl::FontRequest::Of("Arial", height, weight, wl::FF_DECORATIVE);
}

// The year stands 71 pixels right of the date, room the classic face just filled: the face
// that stands in for it at this height is a pixel wider, so "Wed Dec 01" would end on the
// year's first column. The date line steps down until the widest date (the digits share one
// width) ends a blank before the year.
int DateLineHeight() {
    constexpr int kBlank = 3;
    std::vector<std::string> texts;
    for (const char* weekday : kClockWeekdays)
        for (const char* month : kClockMonths) texts.push_back(std::string(weekday) + " " + month + " 30");
    std::vector<wl::TextRoom> rooms;
    for (const std::string& t : texts) rooms.push_back({t, kYearAt.x - kBlank - kDateAt.x});
    return wl::Font::Fitting(ClockFont(kDateHeight, kDateWeight), rooms, kDateHeight - 3).Request().height;
}

}  // namespace

TimeWindow::TimeWindow(wl::Window* parent) : TBaseTime(parent) {}

void TimeWindow::AfterCreateWidget() {
    TBaseTime::AfterCreateWidget();
    // The figures are a picture: a screen reader is told them as text. Set before the widget
    // shows, since a screen reader keeps the role it first sees.
    wl::SetAccessibleRole(Widget(), wl::AccessibleRole::StaticText);
}

void TimeWindow::SetupWindow() {
    TBaseTime::SetupWindow();
    // No bar, but the key that closes every companion.
    UseKeys(*this, kClockKeys);
    picture_ = std::make_unique<wl::Bitmap>(kPictureWidth, kPictureHeight);
    Program().clockOpen = kOpen;
    UpdateClock();
}

void TimeWindow::UpdateClock() {
    if (!picture_ || !IsCreated()) return;
    wl::ClientDC window(*this);
    wl::MemoryDC dc(*picture_);
    dc.FillRect({0, 0, 140, 100}, wl::Brush{kClassicFace});
    const wl::LocalTime now = wl::Sys().Now();

    static const int dateHeight = DateLineHeight();
    const wl::Font dateFont(ClockFont(dateHeight, kDateWeight));
    dc.SelectFont(&dateFont);
    dc.SetBkMode(wl::BkMode::Opaque);
    dc.SetBkColor(kClassicFace);
    dc.SetTextColor(wl::Rgb(0, 0, 0));
    dc.TextOut(kDateAt.x, kDateAt.y, ClockDateText(now));
    dc.TextOut(kYearAt.x, kYearAt.y, ClockYearText(now));

    const wl::Font timeFont(ClockFont(kTimeHeight, kTimeWeight));
    dc.SelectFont(&timeFont);
    dc.TextOut(kTimeAt.x, kTimeAt.y, ClockTimeText(now));
    dc.SelectFont(nullptr);

    window.BitBlt(0, 0, kShownWidth, kShownHeight, dc, 0, 0);
    SetAccessibleName(ClockSpokenText(now));
}

void TimeWindow::Paint(wl::DC& dc, bool, const wl::Rect&) {
    if (!picture_) return;
    wl::MemoryDC mem(*picture_);
    dc.BitBlt(0, 0, kShownWidth, kShownHeight, mem, 0, 0);
}

bool TimeWindow::CanClose() {
    Program().clockOpen = kClosed;
    picture_.reset();
    RaiseKeepingPlace(kDesktopCaption);
    return true;
}
