#pragma once
// Timings of the Notes file operations that grow with the number of notes, on a file made for
// the measurement in a temporary directory.

struct NotesFileTimings {
    int records = 0;
    double openMs = 0;      // what opening the notes book reads: the date table and the day's note
    double calendarMs = 0;  // the calendar's list of flagged dates
    double removalMs = 0;   // removing one note, the new file synced to the disk
    double copyMs = 0;      // the floor of a removal: cp of the same file, then sync of the copy
    double searchMs = 0;    // finding a word in every note (notes of 40 to 509 bytes)
    double grepMs = 0;      // the floor of a search: grep -c of the same word over the same file
    int hits = 0;           // days the search found
};

// Median of `rounds` runs of each operation on a file of `records` notes, one a day.
NotesFileTimings MeasureNotesFile(int records, int rounds = 9);
