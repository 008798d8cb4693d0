/*
 * Turns the whole Notes file into one string and writes it to the given path. ExportNotes reads
 * the records, NotesForExport converts and sorts them, and the ending of the output name picks the
 * text or the calendar writer. The calendar writer reaches libical only through the Ical table of
 * function pointers, so a newly used libical function must also be listed in WL_ICAL_FUNCTIONS.
 * The destination is opened only when the output is complete, so a failed read or an absent
 * library leaves an existing file there untouched.
 */
#include "notes/notes_export.h"

#include <dlfcn.h>
#include <libical/ical.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "support/cp1252.h"
#include "support/date.h"

namespace note {
namespace {

// The stored text uses CR LF; a lone CR counts as a line break too.
std::string WithNewlines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Steps over the LF of a pair so that it gives one break: "a\r\nb\rc" becomes
            // "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The month is checked before DaysInMonth is asked about it, so that call only sees 1 to 12. The
// upper year keeps dates within the four digits iCalendar allows.
bool IsRealDate(const ExportedNote& n) {
    return n.year >= 1 && n.year <= 9999 && n.month >= 1 && n.month <= 12 && n.day >= 1 &&
           n.day <= DaysInMonth(n.month, n.year);
}

// The iCalendar library, loaded when a calendar is first written: only the export writes one, so
// the running desktop never maps the library.
#define WL_ICAL_FUNCTIONS(F)                                                                            \
    F(icaltime_null_date) F(icaltime_from_timet_with_zone) F(icaltime_adjust)                           \
    F(icaltimezone_get_utc_timezone) F(icalcomponent_new) F(icalcomponent_free)                         \
    F(icalcomponent_add_property) F(icalcomponent_add_component) F(icalcomponent_as_ical_string_r)      \
    F(icalproperty_new_version) F(icalproperty_new_prodid) F(icalproperty_new_uid)                      \
    F(icalproperty_new_dtstamp) F(icalproperty_new_dtstart) F(icalproperty_new_dtend)                   \
    F(icalproperty_new_transp) F(icalproperty_new_summary) F(icalproperty_new_description)              \
    F(icalproperty_new_categories)

// One pointer per listed function, its type taken from libical's own declaration. Naming a
// function inside decltype does not use it, so the program needs no link to the library.
struct Ical {
#define WL_ICAL_POINTER(name) decltype(&::name) name = nullptr;
    WL_ICAL_FUNCTIONS(WL_ICAL_POINTER)
#undef WL_ICAL_POINTER
};

// The library's functions, or none when it cannot be loaded.
const Ical* TheIcal() {
    // Runs once, at the first call, and the outcome is kept: after a failed load, later calls
    // return null without trying again.
    static const std::optional<Ical> ical = []() -> std::optional<Ical> {
        void* library = ::dlopen(VELMORA_LIBICAL, RTLD_NOW | RTLD_LOCAL);
        if (!library) return std::nullopt;
        Ical f;
#define WL_ICAL_LOOK_UP(name)                                                    \
    f.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
    if (!f.name) return std::nullopt;
        // One absent function rejects the whole table, so callers check TheIcal's result once and
        // no single pointer.
        WL_ICAL_FUNCTIONS(WL_ICAL_LOOK_UP)
#undef WL_ICAL_LOOK_UP
        return f;
    }();
    return ical ? &*ical : nullptr;
}

// The null date is marked as a date without a time of day, which is what makes the event an
// all-day one.
icaltimetype DateOf(const Ical& ical, int year, int month, int day) {
    icaltimetype t = ical.icaltime_null_date();
    t.year = year;
    t.month = month;
    t.day = day;
    return t;
}

// Expects a lower-case ASCII first letter, as the names from FlagName have: 'r' - 'a' + 'A' is
// 'R'.
std::string Capitalised(std::string_view word) {
    std::string s(word);
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

struct ComponentFree {
    const Ical* ical;
    void operator()(icalcomponent* c) const { ical->icalcomponent_free(c); }
};

}  // namespace

ExportFormat FormatForFileName(std::string_view fileName) {
    constexpr std::string_view kIcs = ".ics";
    // Without this check the subtraction below would wrap round for a short name and substr would
    // throw.
    if (fileName.size() < kIcs.size()) return ExportFormat::Text;
    const std::string_view tail = fileName.substr(fileName.size() - kIcs.size());
    // Setting bit 0x20 lowers an ASCII letter and leaves the dot as it is, so ".ICS" matches too.
    const bool ics = std::equal(tail.begin(), tail.end(), kIcs.begin(),
                                [](char a, char b) { return (a | 0x20) == b; });
    return ics ? ExportFormat::ICalendar : ExportFormat::Text;
}

std::vector<ExportedNote> NotesForExport(const std::vector<NoteRecord>& records) {
    std::vector<ExportedNote> notes;
    notes.reserve(records.size());
    for (const NoteRecord& r : records) {
        notes.push_back({RecordYear(r), RecordMonth(r), RecordDay(r), RecordFlag(r),
                         WithNewlines(Cp1252ToUtf8(RecordText(r)))});
    }
    // NotesAsICalendar relies on this order: it numbers the notes of a day by comparing each with
    // the one before, so equal dates must be neighbours.
    std::stable_sort(notes.begin(), notes.end(), [](const ExportedNote& a, const ExportedNote& b) {
        if (a.year != b.year) return a.year < b.year;
        if (a.month != b.month) return a.month < b.month;
        return a.day < b.day;
    });
    return notes;
}

std::string_view FlagName(std::int32_t flag) {
    switch (flag) {
        case kRed: return "red";
        case kBlue: return "blue";
        case kGreen: return "green";
        case kPurple: return "purple";
        default: return "";
    }
}

std::string NotesAsText(const std::vector<ExportedNote>& notes) {
    std::string out;
    for (const ExportedNote& n : notes) {
        char date[64];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", n.year, n.month, n.day);
        const std::string_view flag = FlagName(n.flag);
        out += date;
        out += "  ";
        out += flag.empty() ? std::string_view("no flag") : flag;
        out += '\n';
        if (!n.text.empty()) {
            out += n.text;
            if (n.text.back() != '\n') out += '\n';
        }
        out += '\n';
    }
    return out;
}

std::optional<std::string> NotesAsICalendar(const std::vector<ExportedNote>& notes, std::int64_t stampSeconds,
                                            int& leftOut) {
    leftOut = 0;
    const Ical* found = TheIcal();
    if (!found) return std::nullopt;
    const Ical& ical = *found;
    std::unique_ptr<icalcomponent, ComponentFree> calendar(ical.icalcomponent_new(ICAL_VCALENDAR_COMPONENT),
                                                           ComponentFree{&ical});
    // Adding a property or component hands its ownership to the parent, so freeing the calendar
    // frees everything attached to it.
    ical.icalcomponent_add_property(calendar.get(), ical.icalproperty_new_version("2.0"));
    ical.icalcomponent_add_property(calendar.get(),
                                    ical.icalproperty_new_prodid("-//Velmora Software//Velmora Software Desktop//EN"));
    const icaltimetype stamp = ical.icaltime_from_timet_with_zone(static_cast<time_t>(stampSeconds), 0,
                                                                  ical.icaltimezone_get_utc_timezone());
    const ExportedNote* previous = nullptr;
    int ofTheDay = 0;
    for (const ExportedNote& n : notes) {
        if (!IsRealDate(n)) {
            ++leftOut;
            continue;
        }
        // Two notes on 5 March 2024 get 1 and 2, and so names starting 20240305-1 and 20240305-2;
        // a new date starts at 1 again. Notes left out above do not count.
        const bool sameDay = previous && previous->year == n.year && previous->month == n.month && previous->day == n.day;
        ofTheDay = sameDay ? ofTheDay + 1 : 1;
        previous = &n;
        const icaltimetype start = DateOf(ical, n.year, n.month, n.day);
        icaltimetype end = start;
        // An iCalendar end date is exclusive, so a one-day event ends on the next day; the
        // adjustment carries over month and year, 31 December 2023 giving 1 January 2024.
        ical.icaltime_adjust(&end, 1, 0, 0, 0);
        // Named by the day and the note's place among that day's notes, so that exporting again
        // after other days changed gives the same names and a calendar updates what it has.
        char uid[80];
        std::snprintf(uid, sizeof uid, "%04d%02d%02d-%d@velmora-desktop", n.year, n.month, n.day, ofTheDay);
        icalcomponent* event = ical.icalcomponent_new(ICAL_VEVENT_COMPONENT);
        for (icalproperty* p : {ical.icalproperty_new_uid(uid), ical.icalproperty_new_dtstamp(stamp),
                                ical.icalproperty_new_dtstart(start), ical.icalproperty_new_dtend(end),
                                ical.icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT)})
            ical.icalcomponent_add_property(event, p);
        const std::string_view flag = FlagName(n.flag);
        // Without a line break, find returns npos and the whole text is taken. A text that starts
        // with a break has an empty first line, so the summary falls back to "Red flag", say, or
        // to "Note".
        const std::string firstLine = n.text.substr(0, n.text.find('\n'));
        const std::string summary = !firstLine.empty() ? firstLine
                                    : !flag.empty()    ? Capitalised(flag) + " flag"
                                                       : std::string("Note");
        ical.icalcomponent_add_property(event, ical.icalproperty_new_summary(summary.c_str()));
        if (!n.text.empty()) ical.icalcomponent_add_property(event, ical.icalproperty_new_description(n.text.c_str()));
        if (!flag.empty())
            ical.icalcomponent_add_property(event, ical.icalproperty_new_categories(Capitalised(flag).c_str()));
        ical.icalcomponent_add_component(calendar.get(), event);
    }
    // The _r variant returns a buffer that the caller owns, hence the free below.
    char* text = ical.icalcomponent_as_ical_string_r(calendar.get());
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

ExportResult ExportNotes(const std::string& outputPath, std::int64_t stampSeconds) {
    // Device and inode are compared rather than names, so another spelling of the path, a symbolic
    // link or a hard link to the Notes file is refused too; opening it with "wb" would empty it.
    // An output that does not exist yet fails its stat and passes.
    struct stat notesStat {}, outStat {};
    if (::stat(kFileName, &notesStat) == 0 && ::stat(outputPath.c_str(), &outStat) == 0 &&
        notesStat.st_dev == outStat.st_dev && notesStat.st_ino == outStat.st_ino) {
        return {false, outputPath + " is the notes file itself", 0, 0};
    }
    NotesReadResult read = ReadAllNotes();
    if (!read.ok) return {false, read.reason, 0, 0};
    const std::vector<ExportedNote> notes = NotesForExport(read.records);
    ExportResult result;
    std::string out;
    if (FormatForFileName(outputPath) == ExportFormat::ICalendar) {
        std::optional<std::string> calendar = NotesAsICalendar(notes, stampSeconds, result.leftOut);
        if (!calendar) return {false, std::string("cannot write iCalendar: the library ") + VELMORA_LIBICAL + " cannot be loaded", 0, 0};
        out = std::move(*calendar);
    } else {
        out = NotesAsText(notes);
    }
    // Text output leaves leftOut at 0. For a calendar of five notes, one dated 30 February, this
    // gives 4 written and 1 left out.
    result.written = static_cast<int>(notes.size()) - result.leftOut;
    std::FILE* file = std::fopen(outputPath.c_str(), "wb");
    if (!file) return {false, "cannot write " + outputPath + ": " + std::strerror(errno), 0, 0};
    const bool wrote = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Kept because fclose can change errno. The close is checked as well, since buffered data may
    // reach the disk only then and a full disk would show up there.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!wrote || !closed) {
        return {false, "cannot write " + outputPath + ": " + std::strerror(wrote ? errno : writeError), 0, 0};
    }
    return result;
}

}  // namespace note
