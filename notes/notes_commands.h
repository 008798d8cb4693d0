#pragma once
// Command numbers of the notes bar; each is also its button's bitmap and tooltip string.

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
};

inline constexpr int kNotesEditId = 200;
