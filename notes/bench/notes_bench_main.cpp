// Prints how long the Notes file operations take at a few file sizes.

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "notes/bench/notes_file_bench.h"

int main(int argc, char** argv) {
    const int largest = argc > 1 ? std::atoi(argv[1]) : 100000;
    for (int records : {21, largest}) {
        const NotesFileTimings t = MeasureNotesFile(records);
        std::printf("%7d notes: open %.1f ms, calendar list %.1f ms, removal %.1f ms (cp + sync %.1f ms, %.2fx), "
                    "search %.1f ms for %d days (grep -c %.1f ms, %.2fx)\n",
                    t.records, t.openMs, t.calendarMs, t.removalMs, t.copyMs, t.removalMs / t.copyMs, t.searchMs,
                    t.hits, t.grepMs, t.searchMs / t.grepMs);
    }
    return 0;
}
