/*
 * Holds the one shared set of desktop values, built on first use, and clears its window state.
 */
#include "desktop/program_values.h"

ProgramValues& Program() {
    static ProgramValues values;
    return values;
}

void ResetDesktopState() {
    ProgramValues& p = Program();
    p.calendarOpen = p.clockOpen = p.worldOpen = p.notesState = p.puzzleOpen = 0;
    p.cyclingFlag = 0;
    p.cycleStep = 0;
    p.world = nullptr;
    p.clock = nullptr;
}
