/*
 * Turns a Companion value into a window on the screen, driven by a table instead of a branch for
 * each kind. OpenCompanion finds the row and checks its marker; for a closed companion the row's
 * build function makes the client, NewFrame wraps it in a frame, and that frame is placed, styled
 * and created last. The markers and most window handles live in the program-wide values, shared
 * with the desktop's timer and with the windows themselves: the clock, for one, sets its marker in
 * SetupWindow and clears it in CanClose.
 */
#include "desktop/companions.h"

#include "calendar/calendar_commands.h"
#include "calendar/calendar_window.h"
#include "clock/time_window.h"
#include "notes/notes_commands.h"
#include "notes/notes_window.h"
#include "platform/frame.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/puzzle_window.h"
#include "shared/window_placement.h"
#include "world/world_commands.h"
#include "world/world_window.h"

namespace {

wl::Window* BuildCalendar(wl::Window& desktop) {
    // Marked open before it exists, so that a second command while it is built only raises it.
    Program().calendarOpen = kOpen;
    auto* calendar = new TCalenderWindow(&desktop);
    calendar->opener = desktop.Handle();
    Program().calendar = calendar->Handle();
    return calendar;
}

wl::Window* BuildClock(wl::Window& desktop) {
    auto* clock = new TimeWindow(&desktop);
    clock->opener = desktop.Handle();
    Program().clock = clock->Handle();
    return clock;
}

wl::Window* BuildWorld(wl::Window& desktop) {
    auto* world = new TWorldWin(&desktop);
    world->opener = desktop.Handle();
    Program().world = world->Handle();
    return world;
}

// Marked as building rather than open, so IsOpen stays false for the notes until other code moves
// the marker on.
wl::Window* BuildNotes(wl::Window& desktop) {
    auto* notes = new TEditWindow(&desktop);
    Program().notesState = kBuilding;
    Program().notes = notes->Handle();
    return notes;
}

wl::Window* BuildPuzzle(wl::Window& desktop) {
    auto* puzzle = new TPuzzleWin(&desktop);
    puzzle->opener = desktop.Handle();
    return puzzle;
}

// Without these two bits a frame has neither a maximize box nor a sizing border, so the user
// cannot drag it away from its row's size.
constexpr unsigned kFixed = wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME;

// In the order of Companion.
const CompanionRow kCompanions[] = {
    {kCalendarCaption, {620, 416}, {2, 58}, {10, 60}, {2, 60}, 0,
     BarPlace::Top, kCalendarBar, "Calendar tool bar", &ProgramValues::calendarOpen, true, BuildCalendar},
    {kClockCaption, {140, 85}, {495, 397}, {495, 397}, {500, 70}, kFixed,
     BarPlace::None, {}, "", &ProgramValues::clockOpen, false, BuildClock},
    {kWorldCaption, {620, 400}, {10, 70}, {20, 220}, {35, 110}, kFixed,
     BarPlace::Top, kWorldBar, "World Time View tool bar", &ProgramValues::worldOpen, true, BuildWorld},
    {kNotesCaption, {545, 280}, {20, 60}, {260, 330}, {150, 280}, wl::WS_MAXIMIZEBOX,
     BarPlace::Top, kNotesBar, "Notes tool bar", &ProgramValues::notesState, true, BuildNotes},
    {kPuzzleCaption, {507, 461}, {75, 45}, {90, 100}, {100, 180}, kFixed,
     BarPlace::Left, kPuzzleBar, "Puzzle tool bar", &ProgramValues::puzzleOpen, true, BuildPuzzle},
};

wl::FrameWindow* NewFrame(wl::Window& desktop, const CompanionRow& row, wl::Window* client) {
    if (row.barPlace == BarPlace::None) return new wl::FrameWindow(&desktop, row.caption, client);
    auto* frame = new VelmoraFrame(&desktop, row.caption, client);
    wl::ControlBar* bar = nullptr;
    if (row.barPlace == BarPlace::Left)
        bar = new VelmoraControlBarV(frame, wl::ControlBar::Direction::Vertical, NewGadgetFont());
    else
        bar = new VelmoraControlBar(frame, wl::ControlBar::Direction::Horizontal, NewGadgetFont());
    InsertBarItems(*bar, row.bar);
    bar->SetAccessibleName(row.barName);
    frame->Insert(*bar, row.barPlace == BarPlace::Left ? wl::DecoratedFrame::Location::Left
                                                       : wl::DecoratedFrame::Location::Top);
    return frame;
}

}  // namespace

// The enum value is the index, Calendar 0 to Puzzle 4, so a new companion needs its enumerator and
// its row at the same position.
const CompanionRow& RowOf(Companion c) { return kCompanions[static_cast<int>(c)]; }

bool IsOpen(Companion c) { return Program().*RowOf(c).openMarker == kOpen; }

void OpenCompanion(wl::Window& desktop, Companion c) {
    const CompanionRow& row = RowOf(c);
    if (IsOpen(c)) {
        if (row.raiseWhenOpen) BringToTop(row.caption);
        return;
    }
    wl::FrameWindow* frame = NewFrame(desktop, row, row.buildClient(desktop));
    // CmTile holds the tile flag at kOpen while it opens closed companions: the calendar then
    // starts from {10, 60} instead of {2, 58}.
    const wl::Point at = OnDesktopScreen(Program().tileFlag == kOpen ? row.tiled : row.normal);
    frame->SetInitialPlacement(at.x, at.y, row.size.cx, row.size.cy);
    // The first argument is taken away and the second added, before Create, so the window first
    // appears in its final style.
    frame->ModifyStyle(row.removedStyle, wl::WS_VISIBLE);
    frame->SetIconResource(2);
    // The clock stays on top where the window manager keeps windows above others; the desktop's
    // tick raises it where none does.
    if (row.openMarker == &ProgramValues::clockOpen) frame->SetTopmost(true);
    frame->Create();
}
