#include "notes/notes_window.h"

#include <cstdio>
#include <string>
#include <vector>

#include "shared/program_values.h"
#include "shared/tooltip_step.h"
#include "shared/window_placement.h"
#include "notes/day_paging.h"
#include "notes/notes_commands.h"
#include "notes/notes_edit.h"
#include "notes/notes_file.h"
#include "platform/dc.h"
#include "platform/services.h"
#include "support/date.h"

namespace {

constexpr wl::Color kInfoText = wl::Rgb(0, 0, 255);
constexpr int kFlagWidth = 25;
constexpr int kFlagHeight = 20;
constexpr int kFirstFlagBitmap = 136;  // 136 red, 137 blue, 138 green, 139 purple

// The info box: its outline, cleared on every paint, and where each of its lines starts.
constexpr wl::Rect kInfoBox{305, 50, 425, 145};
constexpr wl::Point kNotesForAt{320, 60};
constexpr wl::Point kWeekdayAt{330, 80};
constexpr wl::Point kDateAt{310, 100};
constexpr wl::Point kDefaultFlagAt{320, 120};
constexpr const char* kNotesFor = "Notes For:";
constexpr const char* kDefaultFlag = "Default Flag Set";
// The smallest height the info box's font steps down to.
constexpr int kSmallestInfoHeight = 10;

std::string DateText(int day, int month, int year) {
    char date[48];
    std::snprintf(date, sizeof date, "%d %s %d", day, MonthName(month), year);
    return date;
}

// The box was laid out for a narrower face than any that stands in for its font at this
// height: a long date ("22 December 2026") would run past the box's right edge, where no later
// paint clears it. The font steps down until the widest text of every line ends inside the
// box, a pixel clear of its outline, and "Notes For:" ends clear of the flag, so clearing the
// box clears everything the window wrote. The widest date has a two-digit day: the stand-in
// faces give every digit one width.
wl::Font InfoBoxFont() {
    wl::FontRequest request = wl::FontRequest::Of("Arial", 16, wl::FW_MEDIUM, wl::FF_ROMAN);
    request.charSet = 0;  // ANSI
    const int rightEnd = kInfoBox.right - 2;
    std::vector<std::string> texts;
    std::vector<wl::TextRoom> rooms;
    texts.reserve(12 + 7);
    for (int month = 1; month <= 12; ++month) texts.push_back(DateText(28, month, 2000));
    for (int weekday = 1; weekday <= 7; ++weekday) texts.push_back(TDate::WeekDayName(weekday));
    for (size_t i = 0; i < texts.size(); ++i)
        rooms.push_back({texts[i], rightEnd - (i < 12 ? kDateAt.x : kWeekdayAt.x)});
    rooms.push_back({kNotesFor, TEditWindow::kFlagAt.x - 2 - kNotesForAt.x});
    rooms.push_back({kDefaultFlag, rightEnd - kDefaultFlagAt.x});
    return wl::Font::Fitting(request, rooms, kSmallestInfoHeight);
}

DayMonthYear Shown() {
    const NotesState& n = Notes();
    return {n.day, n.month, n.year};
}

void Show(DayMonthYear d) {
    NotesState& n = Notes();
    n.day = d.day;
    n.month = d.month;
    n.year = d.year;
}

}  // namespace

TEditWindow::TEditWindow(wl::Window* parent) : TBaseEditWindow(parent), editor_(new TNOTESEdit(this)) {}

TEditWindow::~TEditWindow() = default;

const wl::ResponseTableBase* TEditWindow::Responses() const {
    static const wl::ResponseTable<TEditWindow> table(nullptr, {
        wl::OnCommand(CM_NOTES_CLOSE, &TEditWindow::CmClose),
        wl::OnCommand(CM_FLAG_RED, &TEditWindow::CmFlagRed),
        wl::OnCommand(CM_FLAG_BLUE, &TEditWindow::CmFlagBlue),
        wl::OnCommand(CM_FLAG_GREEN, &TEditWindow::CmFlagGreen),
        wl::OnCommand(CM_FLAG_PURPLE, &TEditWindow::CmFlagPurple),
        wl::OnCommand(CM_BACK_DAY, &TEditWindow::CmBackDay),
        wl::OnCommand(CM_BACK_MONTH, &TEditWindow::CmBackMonth),
        wl::OnCommand(CM_FORWARD_MONTH, &TEditWindow::CmForwardMonth),
        wl::OnCommand(CM_FORWARD_DAY, &TEditWindow::CmForwardDay),
        wl::OnCommand(CM_REMOVE_NOTE, &TEditWindow::CmRemove),
        wl::OnMessage(wl::Msg::Activate, &TEditWindow::EvActivate),
    });
    return &table;
}

void TEditWindow::SetupWindow() {
    TBaseEditWindow::SetupWindow();
    SetPaintedAgainWhenNeeded();
    UseKeys(*this, kNotesKeys);
    ProgramValues& p = Program();
    p.notesState = kOpen;
    font_ = std::make_unique<wl::Font>(InfoBoxFont());
    if (p.handOff.marker == kOpen) {
        // The marker stays set until the first paint.
        Show({p.handOff.day, p.handOff.month, p.handOff.year});
    } else {
        int day, month, year;
        CurrentDate(day, month, year);
        Show({day, month, year});
    }
    LoadDateTable();
    Notes().flagColour = 0;
    Notes().defaultFlagSet = 0;
    for (int i = 0; i < 4; ++i) flags_[i] = std::make_unique<wl::Bitmap>(wl::Bitmap::FromResource(kFirstFlagBitmap + i));
    TooltipStep(tooltipFlag_);
}

void TEditWindow::Paint(wl::DC& dc, bool, const wl::Rect&) {
    ProgramValues& p = Program();
    NotesState& n = Notes();
    if (p.handOff.marker == kOpen) Show({p.handOff.day, p.handOff.month, p.handOff.year});
    p.handOff.marker = 0;

    // The day's record is looked up before the info box is written, so that "Default Flag Set"
    // is not shown for a day that has no note.
    LoadDayNote();
    if (n.found != 1) n.defaultFlagSet = 0;
    DrawInfoBox(dc);

    if (n.found == 1) {
        n.flagColour = RecordFlag(n.record);
        DrawFlag();
        editor_->ShowNote(RecordText(n.record));
    } else {
        editor_->ShowNote("");
        n.flagColour = note::kNoFlagChosen;
    }
}

// What the window shows is the info box of the day and the flag of the colour chosen, drawn
// whole on its ground by each paint: it is put on it again from them when the toolkit needs it.
void TEditWindow::PaintShown(wl::DC& dc) {
    DrawInfoBox(dc);
    DrawFlagOn(dc);
}

void TEditWindow::DrawInfoBox(wl::DC& dc) {
    const NotesState& n = Notes();
    dc.Rectangle(kInfoBox.left, kInfoBox.top, kInfoBox.right, kInfoBox.bottom);
    if (font_) {
        const wl::Font* previous = dc.SelectFont(font_.get());
        dc.SetTextColor(kInfoText);
        dc.TextOut(kNotesForAt.x, kNotesForAt.y, kNotesFor);
        const char* weekday = TDate::WeekDayName(TDate(n.day, n.month, n.year).WeekDay());
        dc.TextOut(kWeekdayAt.x, kWeekdayAt.y, weekday ? weekday : "");
        dc.TextOut(kDateAt.x, kDateAt.y, DateText(n.day, n.month, n.year));
        if (n.defaultFlagSet == 1) dc.TextOut(kDefaultFlagAt.x, kDefaultFlagAt.y, kDefaultFlag);
        dc.SelectFont(previous);
    }
}

void TEditWindow::DrawFlag() {
    if (!IsCreated()) return;
    wl::ClientDC dc(*this);
    DrawFlagOn(dc);
}

void TEditWindow::DrawFlagOn(wl::DC& dc) {
    const int colour = Notes().flagColour;
    if (colour < 1 || colour > 4 || !flags_[colour - 1]) return;
    wl::MemoryDC mem(*flags_[colour - 1]);
    dc.BitBlt(kFlagAt.x, kFlagAt.y, kFlagWidth, kFlagHeight, mem, 0, 0);
}

void TEditWindow::ChooseFlag(int colour) {
    // Only the next save stores the colour; a paint before it puts back the stored one.
    Notes().flagColour = colour;
    DrawFlag();
}

void TEditWindow::CmBackDay() {
    Show(PreviousDayOf(Shown()));
    Invalidate(false);
}

void TEditWindow::CmForwardDay() {
    Show(NextDay(Shown()));
    Invalidate(false);
}

void TEditWindow::CmBackMonth() {
    Show(PreviousMonth(Shown()));
    Invalidate(false);
}

void TEditWindow::CmForwardMonth() {
    Show(NextMonth(Shown()));
    Invalidate(false);
}

void TEditWindow::CmRemove() {
    const NotesIoResult result = DeleteDayNote(record_);
    if (!result.ok) {
        // The files were left as they were, so the note stays where the user sees it.
        wl::Sys().MessageBox(this, "This day's note could not be removed: " + result.reason + ".",
                             kNotesErrorCaption, wl::MB_OK | wl::MB_ICONERROR);
        return;
    }
    Invalidate(false);
}

void TEditWindow::EvActivate(const wl::Message& m) {
    // Coming to the front repaints what was covered; that is when a day handed over by the
    // calendar is taken up.
    if (m.id == 1 && Program().handOff.marker == kOpen) Invalidate(false);
}

void TEditWindow::ReleaseObjects() {
    for (auto& f : flags_) f.reset();
    font_.reset();
}

bool TEditWindow::CanClose() {
    ReleaseObjects();
    Program().notesState = kClosed;
    Program().handOff.marker = 0;
    return true;
}

void TEditWindow::CmClose() {
    CanClose();
    Destroy();
}
