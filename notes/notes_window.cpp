#include "notes/notes_window.h"

#include <cstdio>
#include <string>
#include <vector>

#include "shared/program_values.h"
#include "shared/tooltip_step.h"
#include "shared/window_placement.h"
#include "notes/day_paging.h"
#include "notes/find_box.h"
#include "notes/notes_commands.h"
#include "notes/notes_edit.h"
#include "notes/notes_file.h"
#include "platform/accessibility.h"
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

// Shown in place of the box's lines for a while when a character the note cannot hold was
// refused, one line to each of the box's rows.
constexpr const char* kRefusedLines[] = {"Only Western", "European", "characters can", "be stored"};
constexpr int kRefusedX = 310;
constexpr int kRefusedTop = 60;
constexpr int kRowHeight = 20;
constexpr int kRefusedTimer = 1;
constexpr int kRefusedMs = 2000;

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

wl::Font RefusedFont() {
    wl::FontRequest request = wl::FontRequest::Of("Arial", 16, wl::FW_MEDIUM, wl::FF_ROMAN);
    request.charSet = 0;  // ANSI
    std::vector<wl::TextRoom> rooms;
    for (const char* line : kRefusedLines) rooms.push_back({line, kInfoBox.right - 2 - kRefusedX});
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

TEditWindow::TEditWindow(wl::Window* parent) : TBaseEditWindow(parent), editor_(new TNOTESEdit(this, *this)) {}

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
        wl::OnMessage(wl::Msg::User, &TEditWindow::EvTakeHandOff, kNotesTakeHandOff),
        wl::OnCommand(CM_NOTES_FIND, &TEditWindow::CmFind),
        wl::OnMessage(wl::Msg::RButtonDown, &TEditWindow::EvRButtonDown),
        wl::OnTimer(&TEditWindow::EvTimer),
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
    refusedFont_ = std::make_unique<wl::Font>(RefusedFont());
    if (p.handOff.marker == kOpen) {
        Show({p.handOff.day, p.handOff.month, p.handOff.year});
        p.handOff.marker = 0;
    } else {
        int day, month, year;
        CurrentDate(day, month, year);
        Show({day, month, year});
    }
    LoadDateTable();
    Notes().flagColour = 0;
    Notes().defaultFlagSet = 0;
    for (int i = 0; i < 4; ++i) flags_[i] = std::make_unique<wl::Bitmap>(wl::Bitmap::FromResource(kFirstFlagBitmap + i));
    showsRefused_ = false;
    // Left of the flag, so that the flag drawn at once is never under it.
    infoLabel_ = wl::NewAccessibleLabel(Widget(), kInfoBox.left + 1, kInfoBox.top + 1, kFlagAt.x - kInfoBox.left - 2,
                                        kInfoBox.Height() - 2);
    ShowStoredDay();
    TooltipStep(tooltipFlag_);
}

// The paint draws only the info box and the flag: the editor's text is put in when the day
// changes, never while the window paints, so what the editor shows is always what it holds.
void TEditWindow::Paint(wl::DC& dc, bool, const wl::Rect&) { PaintShown(dc); }

// What the window shows is the info box of the day and the flag of the colour chosen, drawn
// whole on its ground by each paint: it is put on it again from them when the toolkit needs it.
void TEditWindow::PaintShown(wl::DC& dc) {
    DrawInfoBox(dc);
    if (!showsRefused_) DrawFlagOn(dc);
}

void TEditWindow::ShowStoredDay(bool intoEditor) {
    NotesState& n = Notes();
    LoadDayNote();
    if (n.found == 1) {
        n.flagColour = RecordFlag(n.record);
        if (intoEditor) editor_->ShowNote(RecordText(n.record));
    } else {
        // "Default Flag Set" goes at the first day without a note.
        n.defaultFlagSet = 0;
        n.flagColour = note::kNoFlagChosen;
        if (intoEditor) editor_->ShowNote("");
    }
    editor_->SetAccessibleName("Note for " + LongDate(n.day, n.month, n.year));
    TellInfoBox();
    Invalidate(false);
}

void TEditWindow::TellInfoBox() {
    const NotesState& n = Notes();
    std::string text;
    if (showsRefused_) {
        for (const char* line : kRefusedLines) text += std::string(text.empty() ? "" : " ") + line;
    } else {
        text = std::string(kNotesFor) + " " + LongDate(n.day, n.month, n.year);
        if (const std::string_view flag = note::FlagName(n.flagColour); !flag.empty())
            text += ", " + std::string(flag) + " flag";
        if (n.defaultFlagSet == 1) text += std::string(", ") + kDefaultFlag;
    }
    wl::SetAccessibleText(infoLabel_, text);
}

bool TEditWindow::SettleUnsaved() {
    if (!editor_->IsModified()) return true;
    const std::string question = "Save the changes to the note for " + LongDate(Notes().day, Notes().month, Notes().year) + "?";
    const int answer = wl::Sys().MessageBox(this, question, kNotesCaption, wl::MB_YESNOCANCEL | wl::MB_ICONQUESTION);
    if (answer == wl::IDYES) return editor_->Save();
    if (answer != wl::IDNO) return false;
    // Dropped: the editor holds the stored note again, so that nothing asks a second time.
    ShowStoredDay();
    return true;
}

bool TEditWindow::GoToDay(DayMonthYear day) {
    if (!SettleUnsaved()) return false;
    Show(day);
    ShowStoredDay();
    return true;
}

void TEditWindow::SayRefused() {
    if (!IsCreated()) return;
    showsRefused_ = true;
    SetTimer(kRefusedTimer, kRefusedMs);
    TellInfoBox();
    Invalidate(false);
}

void TEditWindow::EvTimer(int timerId) {
    if (timerId != kRefusedTimer) return;
    KillTimer(kRefusedTimer);
    showsRefused_ = false;
    TellInfoBox();
    Invalidate(false);
}

void TEditWindow::DrawInfoBox(wl::DC& dc) {
    const NotesState& n = Notes();
    dc.Rectangle(kInfoBox.left, kInfoBox.top, kInfoBox.right, kInfoBox.bottom);
    if (showsRefused_ && refusedFont_) {
        const wl::Font* previous = dc.SelectFont(refusedFont_.get());
        dc.SetTextColor(kInfoText);
        int y = kRefusedTop;
        for (const char* line : kRefusedLines) {
            dc.TextOut(kRefusedX, y, line);
            y += kRowHeight;
        }
        dc.SelectFont(previous);
    } else if (font_) {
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
    if (!IsCreated() || showsRefused_) return;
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
    TellInfoBox();
}

void TEditWindow::CmBackDay() { GoToDay(PreviousDayOf(Shown())); }
void TEditWindow::CmForwardDay() { GoToDay(NextDay(Shown())); }
void TEditWindow::CmBackMonth() { GoToDay(PreviousMonth(Shown())); }
void TEditWindow::CmForwardMonth() { GoToDay(NextMonth(Shown())); }

void TEditWindow::CmRemove() {
    // A note removed is gone for good, and Ctrl+Delete lies where editors delete a word: a day
    // that has one asks first.
    const NotesState& n = Notes();
    if (n.found == 1) {
        const std::string question = "Remove the note and flag for " + LongDate(n.day, n.month, n.year) + "?";
        if (wl::Sys().MessageBox(this, question, kNotesCaption, wl::MB_YESNO | wl::MB_ICONQUESTION) != wl::IDYES) return;
    }
    const NotesIoResult result = DeleteDayNote(record_);
    if (!result.ok) {
        // The files were left as they were, so the note stays where the user sees it.
        wl::Sys().MessageBox(this, "This day's note could not be removed: " + result.reason + ".",
                             kNotesErrorCaption, wl::MB_OK | wl::MB_ICONERROR);
        return;
    }
    ShowStoredDay();
    TellCalendar();
}

void TEditWindow::TellCalendar() {
    // The calendar reads the notes again at its next paint.
    if (wl::Window* calendar = wl::Window::FromHandle(Program().calendar)) calendar->Invalidate(false);
}

void TEditWindow::CmFind() { OpenFindBox(*this); }

void TEditWindow::EvRButtonDown(const wl::Message& m) {
    // A mouse user's way to the find box: the info box has no other use for the right button.
    if (m.point.x >= kInfoBox.left && m.point.x < kInfoBox.right && m.point.y >= kInfoBox.top &&
        m.point.y < kInfoBox.bottom)
        OpenFindBox(*this);
}

void TEditWindow::EvActivate(const wl::Message& m) {
    // A day handed over by the calendar is taken up once the activation is done with, so that
    // the question about unsaved typing never runs inside it.
    if (m.id == 1 && Program().handOff.marker == kOpen) {
        wl::Message take;
        take.kind = wl::Msg::User;
        take.id = kNotesTakeHandOff;
        wl::PostMessage(Handle(), take);
    }
}

void TEditWindow::EvTakeHandOff(const wl::Message&) {
    ProgramValues& p = Program();
    if (p.handOff.marker != kOpen) return;
    p.handOff.marker = 0;
    const DayMonthYear day{p.handOff.day, p.handOff.month, p.handOff.year};
    // The day already shown keeps what is being typed on it.
    if (day != Shown()) GoToDay(day);
}

void TEditWindow::ReleaseObjects() {
    infoLabel_ = nullptr;
    for (auto& f : flags_) f.reset();
    font_.reset();
    refusedFont_.reset();
}

bool TEditWindow::CanClose() {
    if (!SettleUnsaved()) return false;
    KillTimer(kRefusedTimer);
    ReleaseObjects();
    Program().notesState = kClosed;
    Program().handOff.marker = 0;
    return true;
}

void TEditWindow::CmClose() {
    if (CanClose()) Destroy();
}
