/*
 * Keeps the shared values in a function-local static, built on first use, with a partial reset.
 */
#include "shared/program_values.h"

ProgramValues& Program() {
    static ProgramValues values;
    return values;
}

void ResetDesktopState() {
    ProgramValues& p = Program();
    p.calendarOpen = p.clockOpen = p.worldOpen = p.notesState = p.puzzleOpen = 0;
    p.cyclingFlag = 0;
    p.cycleStep = 0;
    p.world = 0;
    p.clock = 0;
}
