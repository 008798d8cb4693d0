#pragma once
// Command numbers of the notes bar; each is also its button's bitmap and tooltip string.

#include "shared/velmora_frames.h"

enum NotesCommand : int {
    CM_NOTES_CLOSE = 148,
    CM_NOTES_SAVE = 94,
    CM_NOTES_CUT = 90,
    CM_NOTES_COPY = 91,
    CM_NOTES_PASTE = 92,
    CM_FLAG_RED = 95,
    CM_FLAG_BLUE = 96,
    CM_FLAG_GREEN = 97,
    CM_FLAG_PURPLE = 98,
    CM_BACK_DAY = 103,
    CM_BACK_MONTH = 102,
    CM_FORWARD_MONTH = 99,
    CM_FORWARD_DAY = 101,
    CM_REMOVE_NOTE = 104,
    CM_NOTES_FIND = 105,  // a key and the info box's right click; no button
};

inline constexpr int kNotesEditId = 200;

// Keys for the bar's commands. Page Up and Page Down scroll the note, as in any editor; with
// Ctrl they turn the book's pages by day, with Ctrl+Shift by month.
inline constexpr wl::Accelerator kNotesKeys[] = {
        {"Ctrl+S", CM_NOTES_SAVE},
        {"Ctrl+PgUp", CM_BACK_DAY},
        {"Ctrl+PgDown", CM_FORWARD_DAY},
        {"Ctrl+Shift+PgUp", CM_BACK_MONTH},
        {"Ctrl+Shift+PgDown", CM_FORWARD_MONTH},
        {"Ctrl+W", CM_NOTES_CLOSE},
        // The flags in the bar's order, and the bar's removal with its question.
        {"Ctrl+1", CM_FLAG_RED},
        {"Ctrl+2", CM_FLAG_BLUE},
        {"Ctrl+3", CM_FLAG_GREEN},
        {"Ctrl+4", CM_FLAG_PURPLE},
        {"Ctrl+Del", CM_REMOVE_NOTE},
        {"Ctrl+F", CM_NOTES_FIND},
};

// The notes window's own message (wl::Msg::User): a day handed over by the calendar is waiting.
inline constexpr int kNotesTakeHandOff = 1;

// The notes bar, left to right.
inline constexpr BarItem kNotesBar[] = {
        Cmd(CM_NOTES_CLOSE), Sep(), Cmd(CM_NOTES_SAVE), Sep(), Cmd(CM_NOTES_CUT), Sep(),
        Cmd(CM_NOTES_COPY), Sep(), Cmd(CM_NOTES_PASTE), Sep(), Cmd(CM_FLAG_RED), Sep(),
        Cmd(CM_FLAG_BLUE), Sep(), Cmd(CM_FLAG_GREEN), Sep(), Cmd(CM_FLAG_PURPLE), Sep(),
        Cmd(CM_BACK_DAY), Sep(), Cmd(CM_BACK_MONTH), Sep(), Cmd(CM_FORWARD_MONTH), Sep(),
        Cmd(CM_FORWARD_DAY), Sep(), Cmd(CM_REMOVE_NOTE),
};
