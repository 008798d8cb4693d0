#include "calendar/month_drawing.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "support/date.h"

namespace {

// Fonts, by use: face, cell height, weight. The window layer draws "small fonts" with bitmap
// faces made for these sizes: at 9 a fixed 5 x 8 face, whose two digits keep apart and clear of
// the outline inside a small month's 12-pixel cell; at 11 an 8-pixel Helvetica, narrow enough
// for the help lines.
struct CalendarFont {
    const char* face;
    int height;
    int weight;
};
constexpr CalendarFont kSmallDayFont{"small fonts", 9, 200};     // small month: days, weekdays
// The small month's title takes a cell a pixel shorter than the classic 14: the outline face at
// 14 rounds its letters wider than the classic face, and the longer titles run up to the box's
// right frame ("November 2026" ends two pixels from it); at 13 every title stands clear of it.
constexpr CalendarFont kSmallTitleFont{"Arial", 13, 300};        // small month: title
constexpr CalendarFont kPanelDayFont{"small fonts", 11, 200};    // detailed month: days, help
constexpr CalendarFont kPanelTitleFont{"Arial", 22, 300};        // detailed month: title, weekdays

wl::FontRequest RequestOf(const CalendarFont& f) {
    return wl::FontRequest::Of(f.face, f.height, f.weight, wl::FF_DECORATIVE);
}

wl::Font MakeFont(const CalendarFont& f) { return wl::Font(RequestOf(f)); }

// Puts the caller's font back when a routine's own font goes out of scope.
class FontScope {
public:
    FontScope(wl::DC& dc, const wl::Font& font) : dc_(dc), previous_(dc.SelectFont(&font)) {}
    ~FontScope() { dc_.SelectFont(previous_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    wl::DC& dc_;
    const wl::Font* previous_;
};

// Titles are centred by eye: 40 (small) and 130 (detailed) right of the panel's left edge,
// less 3 for every letter of the month name.
constexpr int kSmallTitleCentre = 40;
constexpr int kPanelTitleCentre = 130;
constexpr int kTitleTop = 2;

// The small month's weekday letters, blue, at (9, 14) of the box; the letters stand 14 apart,
// over their columns.
constexpr const char* kSmallWeekdays = "S         M         T         W         T         F         S";
constexpr wl::Point kSmallWeekdaysAt{9, 14};
constexpr int kSmallWeekdayPitch = 14;

// The detailed month's weekday letters at (25 + 45k, 25).
constexpr const char* kPanelWeekdays[] = {"S", "M", "T", "W", "T", "F", "S"};
constexpr wl::Point kPanelWeekdaysAt{25, 25};
constexpr int kPanelWeekdayPitch = 45;

// Help lines 20 above the panel's bottom edge.
constexpr const char* kHelpDay = "Left button on day for notes.";
constexpr const char* kHelpClose = "Right button to close.";
constexpr int kHelpDayLeft = 110;
constexpr int kHelpCloseLeft = 230;
constexpr int kHelpAboveBottom = 20;

wl::Color CellColour(CellKind kind, wl::Color otherCell) {
    switch (kind) {
        case CellKind::Today: return kTodayCell;
        case CellKind::CurrentMonth: return kCurrentMonthCell;
        case CellKind::OtherMonth: break;
    }
    return otherCell;
}

std::string Title(int year, int month) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %d", MonthName(month), year);
    return buf;
}

// One day cell: filled with the colour of its kind, outlined in black, with its number when
// `labelled`.
void DrawDayCell(wl::DC& dc, wl::Point at, int size, int day, wl::Color fill, bool labelled) {
    dc.SelectPen(wl::Pen{wl::PenStyle::Solid, 1, wl::Rgb(0, 0, 0)});
    dc.SelectBrush(wl::Brush{fill});
    dc.Rectangle(at.x, at.y, at.x + size, at.y + size);
    if (!labelled) return;
    char number[12];
    std::snprintf(number, sizeof number, "%d", day);
    const wl::Point offset = DayNumberOffset(day);
    dc.TextOut(at.x + offset.x, at.y + offset.y, number);
}

void PrepareText(wl::DC& dc, wl::Color colour) {
    dc.SetBkMode(wl::BkMode::Transparent);
    dc.SetTextColor(colour);
}

bool IsFlagColour(std::int32_t flag) { return flag >= note::kRed && flag <= note::kPurple; }

// The help lines keep their places: the first must end clear of the second, the second inside
// the panel's edge. The bitmap face that stands in for the small face keeps them there at the
// panel's day height; should only a wider face be at hand, their font steps down until they fit.
wl::Font HelpFont(const wl::Rect& panel) {
    constexpr int kGap = 6;
    constexpr int kSmallestHeight = 7;
    return wl::Font::Fitting(RequestOf(kPanelDayFont),
                             {{kHelpDay, kHelpCloseLeft - kHelpDayLeft - kGap},
                              {kHelpClose, panel.Width() - 2 - kHelpCloseLeft}},
                             kSmallestHeight);
}

}  // namespace

std::vector<wl::FontRequest> CalendarFonts() {
    return {RequestOf(kSmallDayFont), RequestOf(kSmallTitleFont), RequestOf(kPanelDayFont), RequestOf(kPanelTitleFont)};
}

void DrawPanelFrame(wl::DC& dc, const wl::Rect& r) {
    const int w = r.Width();
    const int h = r.Height();
    dc.FillRect(r, wl::Brush{wl::GetSysColor(wl::COLOR_BTNFACE)});
    dc.SelectPen(wl::Pen{wl::PenStyle::Solid, 1, wl::GetSysColor(wl::COLOR_BTNHIGHLIGHT)});
    dc.MoveTo(r.left + 1, r.top + 1);
    dc.LineTo(r.left + 1 + (w - 2), r.top + 1);
    dc.MoveTo(r.left + 1, r.top + 1);
    dc.LineTo(r.left + 1, r.top + 1 + (h - 2));
    dc.SelectPen(wl::Pen{wl::PenStyle::Solid, 1, wl::GetSysColor(wl::COLOR_BTNSHADOW)});
    dc.MoveTo(r.right - 1, r.top + 1);
    dc.LineTo(r.right - 1, r.top + 1 + (h - 1));
    dc.MoveTo(r.left + 1, r.bottom - 1);
    dc.LineTo(r.left + 1 + (w - 1), r.bottom - 1);
}

void DrawSmallMonth(wl::DC& canvas, int year, int month, const wl::Rect& box, const CalendarDay& today,
                    wl::Color otherCell, const FlagIndex& noted, const MarkerBitmaps& markers) {
    const wl::Point origin = box.TopLeft();
    DrawPanelFrame(canvas, box);

    const wl::Font dayFont = MakeFont(kSmallDayFont);
    const MonthShape shape = ShapeOf(year, month);
    std::array<bool, 4> used{};
    {
        FontScope scope(canvas, dayFont);
        PrepareText(canvas, wl::Rgb(0, 0, 0));
        for (int day = 1; day <= shape.days; ++day) {
            const CellKind kind = KindOfDay(year, month, day, today);
            DrawDayCell(canvas, SmallCellOrigin(origin, CellOfDay(shape, day)), kSmallCellSize, day,
                        CellColour(kind, otherCell), IsLabelledInSmallMonth(shape, day, kind == CellKind::Today));
            const std::int32_t flag = noted.Flag(year, month, day);
            if (IsFlagColour(flag)) used[flag - 1] = true;
        }
    }

    {
        const wl::Font titleFont = MakeFont(kSmallTitleFont);
        FontScope scope(canvas, titleFont);
        PrepareText(canvas, wl::Rgb(0, 0, 0));
        const int left = TitleLeft(origin.x, kSmallTitleCentre, static_cast<int>(std::strlen(MonthName(month))));
        canvas.TextOut(left, origin.y + kTitleTop, Title(year, month));
    }

    {
        // Each letter goes over its own column: the spaces of the letter row only stand for the
        // distance between the columns, which no stand-in face keeps at this size.
        FontScope scope(canvas, dayFont);
        PrepareText(canvas, kWeekdayLetters);
        int column = 0;
        for (const char* c = kSmallWeekdays; *c; ++c) {
            if (*c == ' ') continue;
            canvas.TextOut(origin.x + kSmallWeekdaysAt.x + kSmallWeekdayPitch * column, origin.y + kSmallWeekdaysAt.y,
                           std::string(1, *c));
            ++column;
        }
    }

    int k = 0;
    for (int colour = 0; colour < 4; ++colour) {
        if (!used[colour] || !markers.byColour[colour]) continue;
        const wl::Point at = MarkerOrigin(origin, ++k);
        wl::MemoryDC marker(*markers.byColour[colour]);
        canvas.BitBlt(at.x, at.y, kMarkerArea, kMarkerArea, marker, 0, 0, wl::Rop::SrcCopy);
    }
}

void DrawMonthPanel(wl::DC& canvas, int year, int month, const wl::Rect& panel, const CalendarDay& today,
                    wl::Color otherCell, const FlagIndex& noted, const FlagBitmaps& flags,
                    DayBoxTable& dayBoxes) {
    const wl::Point origin = panel.TopLeft();
    DrawPanelFrame(canvas, panel);

    const wl::Font dayFont = MakeFont(kPanelDayFont);
    const MonthShape shape = ShapeOf(year, month);
    const bool todaysMonth = IsTodaysMonth(year, month, today);
    {
        FontScope scope(canvas, dayFont);
        PrepareText(canvas, wl::Rgb(0, 0, 0));
        for (int day = 1; day <= shape.days; ++day) {
            const wl::Point cell = PanelCellOrigin(origin, CellOfDay(shape, day));
            DrawDayCell(canvas, cell, kPanelCellSize, day, CellColour(KindOfDay(year, month, day, today), otherCell),
                        true);
            if (day <= kDayBoxCount)
                dayBoxes[day] = {cell.x, cell.y, cell.x + kPanelCellSize, cell.y + kPanelCellSize};

            const std::int32_t flag = noted.Flag(year, month, day);
            if (!IsFlagColour(flag)) continue;
            const wl::Point at{cell.x + kFlagOffset.x, cell.y + kFlagOffset.y};
            if (todaysMonth) {
                // The mask clears the flag's shape and keeps the cell colour around it; the flag
                // drawn on black then fills the shape.
                if (!flags.mask || !flags.masked[flag - 1]) continue;
                wl::MemoryDC mask(*flags.mask);
                wl::MemoryDC picture(*flags.masked[flag - 1]);
                canvas.BitBlt(at.x, at.y, kFlagSize.cx, kFlagSize.cy, mask, 0, 0, wl::Rop::SrcAnd);
                canvas.BitBlt(at.x, at.y, kFlagSize.cx, kFlagSize.cy, picture, 0, 0, wl::Rop::SrcPaint);
            } else {
                if (!flags.opaque[flag - 1]) continue;
                wl::MemoryDC picture(*flags.opaque[flag - 1]);
                canvas.BitBlt(at.x, at.y, kFlagSize.cx, kFlagSize.cy, picture, 0, 0, wl::Rop::SrcCopy);
            }
        }
    }

    const wl::Font titleFont = MakeFont(kPanelTitleFont);
    {
        FontScope scope(canvas, titleFont);
        PrepareText(canvas, wl::Rgb(0, 0, 0));
        const int left = TitleLeft(origin.x, kPanelTitleCentre, static_cast<int>(std::strlen(MonthName(month))));
        canvas.TextOut(left, origin.y + kTitleTop, Title(year, month));
        PrepareText(canvas, kWeekdayLetters);
        for (int k = 0; k < 7; ++k)
            canvas.TextOut(origin.x + kPanelWeekdaysAt.x + kPanelWeekdayPitch * k, origin.y + kPanelWeekdaysAt.y,
                           kPanelWeekdays[k]);
    }

    {
        const wl::Font helpFont = HelpFont(panel);
        FontScope scope(canvas, helpFont);
        PrepareText(canvas, wl::Rgb(0, 0, 0));
        canvas.TextOut(origin.x + kHelpDayLeft, panel.bottom - kHelpAboveBottom, kHelpDay);
        canvas.TextOut(origin.x + kHelpCloseLeft, panel.bottom - kHelpAboveBottom, kHelpClose);
    }
}

void DrawYearView(wl::DC& yearCanvas, YearMonth centre, const CalendarDay& today, const FlagIndex& noted,
                  const MarkerBitmaps& markers, MonthBoxTable& monthBoxes) {
    for (int n = 1; n <= kMonthBoxCount; ++n) {
        const wl::Rect box = YearBoxRect(n);
        const YearMonth shown = MonthOfBox(centre.year, centre.month, n);
        DrawSmallMonth(yearCanvas, shown.year, shown.month, box, today, kOtherMonthCell, noted, markers);
        monthBoxes[n] = {{box.left, box.top, box.right, box.bottom}, shown.year, shown.month};
    }
}

void DrawMonthDetail(wl::DC& detailCanvas, const MonthBox& box, const CalendarDay& today, const FlagIndex& noted,
                     const FlagBitmaps& flags, DayBoxTable& dayBoxes) {
    ClearDayBoxes(dayBoxes);
    DrawMonthPanel(detailCanvas, box.year, box.month, kDetailPanel, today, kOtherMonthCell, noted, flags,
                   dayBoxes);
}
