#pragma once
// The program-wide values through which the windows learn about each other: open markers,
// tile and cycling flags, the date hand-off, the puzzle palette and the window references.
// They are plain values, read and written only on the GUI thread.

#include <cstdint>
#include <memory>

#include "platform/gdi.h"
#include "platform/toplevel.h"
#include "platform/window.h"

// Marker values.
inline constexpr std::int32_t kOpen = 77;      // open, running, waiting, yes
inline constexpr std::int32_t kClosed = 0;
inline constexpr std::int32_t kBuilding = 99;  // a window being built, a choice not yet made

// Captions by which windows find each other.
inline constexpr const char* kDesktopCaption = "VELMORA SOFTWARE - Desktop";
inline constexpr const char* kCalendarCaption = "Calendar - click on a month";
inline constexpr const char* kNotesCaption = "Notes for a Date";
inline constexpr const char* kWorldCaption = "World Time View";
inline constexpr const char* kPuzzleCaption = "Puzzle";
inline constexpr const char* kClockCaption = "Time";
inline constexpr const char* kIntroCaption = "VELMORA SOFTWARE";

struct DateHandOff {
    std::int32_t marker = 0;  // 77 while a date is waiting for the notes window
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};

struct ProgramValues {
    std::int32_t calendarOpen = 0;
    std::int32_t clockOpen = 0;
    std::int32_t worldOpen = 0;
    std::int32_t notesState = 0;    // 99 while the desktop builds the notes window, 77 set up, 0 closed
    std::int32_t puzzleOpen = 0;
    std::int32_t tileFlag = 0;      // 77 while open-and-tile-all runs
    std::int32_t cyclingFlag = 0;   // 77 while cycling
    std::int32_t cycleStep = 0;     // 0 at start, then 1..4
    std::int32_t shrunkFlag = 0;    // 1 while the main frame is shrunk
    std::int32_t introShowing = 0;  // 1 while the intro box is up
    wl::TopLevelHandle mainFrame;
    std::weak_ptr<const wl::Palette> puzzlePalette;  // the puzzle window's, while it has one
    DateHandOff handOff;
    // Window references: handles, looked up with wl::WindowOf, name nothing once a window has gone.
    wl::WindowHandle world = 0;
    wl::WindowHandle clock = 0;
    wl::WindowHandle notes = 0;
    wl::WindowHandle calendar = 0;
    wl::WindowHandle desktop = 0;
};

// The one instance.
ProgramValues& Program();

// The reset at start-up: every open marker 0, cycling off at step 0, no world or clock window.
void ResetDesktopState();
