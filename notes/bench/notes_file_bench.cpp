/*
 * Times the notes operations on generated files in a fresh temporary directory, which becomes the
 * working directory because the shell commands use relative names. A file of uniform notes serves
 * opening, listing and removal; a file of varied notes then replaces it for the search. The
 * medians go back in one struct.
 */
#include "notes/bench/notes_file_bench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "notes/notes_file.h"
#include "notes/notes_search.h"

namespace {

// Only `run` is on the clock; `before` restores what a round uses up. At least one round is
// needed, and an even number takes the upper middle: of 4 sorted times, the third.
double MedianMs(int rounds, const std::function<void()>& before, const std::function<void()>& run) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        before();
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// One note a day, counting days of 28 to keep the dates simple.
void DateOf(int i, std::int32_t& year, std::int32_t& month, std::int32_t& day) {
    // A year has 336 days here: i = 400 gives year 1801, month 400 / 28 % 12 + 1 = 3, day 9.
    year = 1800 + i / (12 * 28);
    month = i / 28 % 12 + 1;
    day = i % 28 + 1;
}

// Writes `records` notes, one a day with the four flags in turn, the i-th holding textOf(i).
template <class TextOf>
void WriteNotesFile(int records, TextOf textOf) {
    std::FILE* file = std::fopen(note::kFileName, "wb");
    if (!file) return;
    for (int i = 0; i < records; ++i) {
        // Zeroed anew for each note, so the bytes behind a short text stay zero.
        NoteRecord r{};
        std::int32_t year, month, day;
        DateOf(i, year, month, day);
        SetRecordInt(r, note::kYear, year);
        SetRecordInt(r, note::kMonth, month);
        SetRecordInt(r, note::kDay, day);
        SetRecordInt(r, note::kFlag, i % 4 + 1);
        const std::string text = textOf(i);
        // No length is checked here, so textOf must return text that fits the record's text field.
        std::copy(text.begin(), text.end(), r.begin() + note::kText);
        std::fwrite(r.data(), r.size(), 1, file);
    }
    std::fclose(file);
}

void WriteNotes(int records) {
    WriteNotesFile(records, [](int) { return std::string("A note of a day, as long as an ordinary note may be."); });
}

// Notes of 40 to 509 bytes in lines of words, one in a hundred naming the dentist.
void WriteVariedNotes(int records) {
    const char* const words[] = {"market", "letter", "Tuesday", "garden", "meeting", "call", "Anna", "tickets",
                                 "train", "birthday", "invoice", "school", "bread", "repair", "walk", "library"};
    // The fixed seed makes every run write the same notes.
    std::uint32_t seed = 12345;
    WriteNotesFile(records, [&](int i) {
        seed = seed * 1664525u + 1013904223u;
        // The shift drops the generator's low bits, which repeat after short periods.
        const std::size_t length = 40 + (seed >> 8) % (note::kMaxTextLength - 40 + 1);
        std::string text = i % 100 == 7 ? "Dentist at ten, " : "";
        for (int w = 0; text.size() < length; ++w) {
            seed = seed * 1664525u + 1013904223u;
            text += words[(seed >> 12) % 16];
            text += w % 6 == 5 ? "\r\n" : " ";
        }
        // The last word usually overshoots, so the text is cut to the exact length, even inside a
        // word.
        text.resize(length);
        return text;
    });
}

}  // namespace

NotesFileTimings MeasureNotesFile(int records, int rounds) {
    NotesFileTimings t;
    t.records = records;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::string dir = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    // mkdtemp fills in the X characters in place, hence the writable string. If it fails, the
    // working directory is still unchanged.
    if (!::mkdtemp(dir.data())) return t;
    std::filesystem::current_path(dir);

    WriteNotes(records);
    NotesState& s = Notes();
    // The note shown is the newest one, as today's note usually is.
    DateOf(records - 1, s.year, s.month, s.day);
    t.openMs = MedianMs(rounds, [] {}, [] {
        LoadDateTable();
        LoadDayNote();
    });
    FlaggedList list;
    t.calendarMs = MedianMs(rounds, [] {}, [&list] { ReadFlaggedDates(list); });
    param::Record copy{};
    // Each round deletes from a newly written file with its date table reloaded, both off the
    // clock.
    t.removalMs = MedianMs(
        rounds, [records] { WriteNotes(records); LoadDateTable(); }, [&copy] { (void)DeleteDayNote(copy); });
    t.copyMs = MedianMs(
        rounds, [] { std::remove("velds.ref"); },
        [] { (void)std::system("cp velds0.tnf velds.ref && sync velds.ref"); });

    WriteVariedNotes(records);
    // The two in turn, so that a change of the machine's load falls on both alike.
    std::vector<double> search, grep;
    // An odd number of samples has a true middle: 5 rounds give 11, and index 5 is the median.
    for (int i = 0; i < 2 * rounds + 1; ++i) {
        search.push_back(MedianMs(1, [] {}, [&t] { t.hits = static_cast<int>(note::SearchNotes("dentist").hits.size()); }));
        grep.push_back(MedianMs(1, [] {}, [] { (void)std::system("grep -c dentist velds0.tnf >/dev/null"); }));
    }
    std::sort(search.begin(), search.end());
    std::sort(grep.begin(), grep.end());
    t.searchMs = search[search.size() / 2];
    t.grepMs = grep[grep.size() / 2];

    // The old working directory comes back before the temporary one is removed; a failed removal
    // does not throw, so the timings are still returned.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return t;
}
