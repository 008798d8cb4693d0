/*
 * Reads notes out of an iCalendar file or exported text and merges them into the Notes file.
 * ImportNotes loads the input, ParseNotesInput chooses a parser by how the text begins, and that
 * parser returns the dated notes with counts of what was left out. Texts are in stored form
 * (Windows-1252, CR LF) when parsing ends, so the merge can compare them byte for byte with what a
 * day holds. The parse must succeed as a whole before the Notes file is read, and the changed
 * records are put together in memory before anything is written.
 */
#include "notes/notes_import.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "notes/ical_library.h"
#include "notes/notes_file.h"
#include "support/cp1252.h"
#include "support/date.h"
#include "support/file_io.h"

namespace note {
namespace {

// The reason names no file; ImportNotes puts the input's path in front of it.
ImportParse Refused(std::string reason) {
    ImportParse parse;
    parse.ok = false;
    parse.reason = std::move(reason);
    return parse;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // The size test comes first because std::equal reads as many characters of s as the prefix
    // has. Setting bit 0x20 makes ASCII letters equal in either case: 'B' (0x42) and 'b' (0x62)
    // both give 0x62.
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20) || a == b; });
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

std::string_view WithoutBom(std::string_view s) {
    // On input shorter than three bytes substr gives what there is, so the comparison just fails.
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    return s;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// UTF-8 text with "\n" line breaks to stored text; counts what becomes "?".
std::string StoredText(std::string_view utf8, int& replaced) {
    std::string crlf;
    crlf.reserve(utf8.size());
    // The CR of a CR LF pair is skipped and its LF writes both bytes, so a line break comes out as
    // CR LF whether it came in as LF, CR or CR LF.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        if (utf8[i] == '\n' || utf8[i] == '\r') crlf += "\r\n";
        else crlf += utf8[i];
    }
    const std::string stored = Utf8ToCp1252(crlf, '?');
    // Question marks that were in the text already are subtracted: with one of its own and one
    // character that cannot be stored, the counts are 2 and 1, and replaced grows by 1.
    replaced += static_cast<int>(std::count(stored.begin(), stored.end(), '?') - std::count(crlf.begin(), crlf.end(), '?'));
    return stored;
}

// Returns 0 for a name that is no flag's; both parsers rely on 0 lying outside kRed to kPurple.
std::int32_t FlagOfCategory(std::string_view category) {
    const std::string_view name = Trimmed(category);
    for (std::int32_t flag = kRed; flag <= kPurple; ++flag)
        if (EqualsNoCase(name, FlagName(flag))) return flag;
    return 0;
}

// The first error the library noted, anywhere in the calendar.
std::string FirstError(const IcalLibrary& ical, icalcomponent* c) {
    // A component's own error comes before those of the components inside it, which are searched
    // depth first. An empty result means that none was found.
    if (icalproperty* p = ical.icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY)) {
        const char* text = ical.icalproperty_get_xlicerror(p);
        return text ? text : "a line it cannot read";
    }
    for (icalcomponent* inner = ical.icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); inner;
         inner = ical.icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        std::string found = FirstError(ical, inner);
        if (!found.empty()) return found;
    }
    return {};
}

ImportParse ParseICalendar(std::string_view text) {
    const IcalLibrary* found = TheIcalLibrary();
    if (!found) return Refused(std::string("cannot read iCalendar: the library ") + VELMORA_LIBICAL + " cannot be loaded");
    const IcalLibrary& ical = *found;
    const std::string_view trimmed = Trimmed(text);
    // "END:VCALENDAR" has 13 characters, so the last 13 of the trimmed text are compared. This
    // catches a calendar that was cut short before the library parses it.
    if (!StartsWithNoCase(trimmed.substr(trimmed.size() > 13 ? trimmed.size() - 13 : 0), "END:VCALENDAR"))
        return Refused("the calendar ends before its END:VCALENDAR line");
    // The parser takes a C string and a string_view need not end in a NUL, hence the copy.
    const std::string copy(text);
    std::unique_ptr<icalcomponent, IcalComponentFree> calendar(ical.icalparser_parse_string(copy.c_str()), IcalComponentFree{&ical});
    if (!calendar || ical.icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return Refused("it is not an iCalendar file");
    if (ical.icalcomponent_count_errors(calendar.get()) > 0)
        return Refused("the calendar has lines that cannot be read (" + FirstError(ical, calendar.get()) + ")");
    ImportParse parse;
    int number = 0;
    for (icalcomponent* e = ical.icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = ical.icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        // Events that are left out are counted too, so the number in a refusal is the event's
        // place in the file, from 1.
        ++number;
        // Nothing but the start is used for the date, so an event lasting several days gives one
        // note, on its first day.
        const icaltimetype start = ical.icalcomponent_get_dtstart(e);
        const char* summaryText = ical.icalcomponent_get_summary(e);
        const std::string summary = summaryText ? summaryText : "";
        // This test stays ahead of the next two: an event without a date refuses the whole
        // calendar, while a timed event or an impossible date is just counted and passed over.
        if (!ical.icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY) || ical.icaltime_is_null_time(start))
            return Refused("event " + std::to_string(number) + (summary.empty() ? "" : " (\"" + summary + "\")") +
                               " has no date");
        if (!start.is_date) {
            ++parse.timed;
            continue;
        }
        if (!IsRealDate(start.day, start.month, start.year)) {
            ++parse.noDay;
            continue;
        }
        const char* descriptionText = ical.icalcomponent_get_description(e);
        const std::string description = descriptionText ? descriptionText : "";
        const char* uidText = ical.icalcomponent_get_uid(e);
        const std::string_view uid = uidText ? uidText : "";
        // The length is compared first, as the subtraction would wrap around for a uid shorter
        // than kOwnUidEnd.
        const bool own = uid.size() >= kOwnUidEnd.size() && uid.substr(uid.size() - kOwnUidEnd.size()) == kOwnUidEnd;
        // Calendars keep a title and a body: the body is the note, with the title as its first
        // line when the body does not begin with it. An empty note of the export's has a title
        // made up for it and no body.
        std::string utf8;
        if (!description.empty()) {
            // With the title "Dentist", the body "at nine" becomes "Dentist", a line break and "at
            // nine", while "Dentist at nine" stays as it is. Every body starts with an empty
            // title, so no blank first line is added then.
            utf8 = description.starts_with(summary) ? description : summary + "\n" + description;
        } else if (!own) {
            utf8 = summary;
        }
        std::int32_t flag = 0;
        // The first category that names a flag wins and ends both loops. In "Work, red" the part
        // "Work" gives 0, and " red" is tried next, trimmed by FlagOfCategory.
        for (icalproperty* p = ical.icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY); p && flag == 0;
             p = ical.icalcomponent_get_next_property(e, ICAL_CATEGORIES_PROPERTY)) {
            const char* value = ical.icalproperty_get_categories(p);
            std::string_view list = value ? value : "";
            while (flag == 0 && !list.empty()) {
                const std::size_t comma = list.find(',');
                flag = FlagOfCategory(list.substr(0, comma));
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            }
        }
        // An event without a known flag gets kPurple. The text is converted here, after the tests
        // above, so characters in events that were left out do not count as replaced.
        parse.notes.push_back({start.year, start.month, start.day, flag == 0 ? kPurple : flag,
                               StoredText(utf8, parse.replaced)});
    }
    return parse;
}

// "1998-03-10  red", as the export heads each note; the flag 0 for "no flag".
std::optional<ImportedNote> DateLine(std::string_view line) {
    // Ten characters of date and two spaces make 12, so this length test also covers the fixed
    // positions read below.
    if (line.size() < 12 || line[4] != '-' || line[7] != '-' || line.substr(10, 2) != "  ") return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
    // The digits were checked above, so "1998" builds up as 1, 19, 199, 1998. Whether the day
    // exists is left to ParseText, which counts impossible dates instead of refusing them.
    const auto number = [&](int at, int digits) {
        int n = 0;
        for (int i = 0; i < digits; ++i) n = n * 10 + (line[at + i] - '0');
        return n;
    };
    const std::string_view flagName = line.substr(12);
    const std::int32_t flag = flagName == kNoFlagName ? 0 : FlagOfCategory(flagName);
    // An unknown flag name means this is no date line, so inside a note it remains ordinary text.
    if (flag == 0 && flagName != kNoFlagName) return std::nullopt;
    return ImportedNote{number(0, 4), number(5, 2), number(8, 2), flag, {}};
}

// Blocks of a date line, the note's lines and an empty line. A date line counts only at the
// start or after an empty line, so a note's own lines never start a new note unless one of
// them looks exactly like the export's date line after an empty one.
ImportParse ParseText(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a line break ends at the end of the text. A line break at the very
        // end adds no empty line after it.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    ImportParse parse;
    std::optional<ImportedNote> current;
    std::vector<std::string_view> body;
    // Closes the note being collected. It runs at each new date line and once after the last line,
    // and does nothing while no note is open.
    const auto finish = [&] {
        if (!current) return;
        while (!body.empty() && body.back().empty()) body.pop_back();  // the empty line after it
        std::string utf8;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (i > 0) utf8 += '\n';
            utf8 += body[i];
        }
        // A note on an impossible date is dropped here and not at its date line, so that its lines
        // are still collected with it and not taken for stray text.
        if (!IsRealDate(current->day, current->month, current->year)) {
            ++parse.noDay;
        } else {
            current->text = StoredText(utf8, parse.replaced);
            if (current->flag == 0) current->flag = kPurple;
            parse.notes.push_back(*current);
        }
        current.reset();
        body.clear();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool mayStart = i == 0 || lines[i - 1].empty();
        if (std::optional<ImportedNote> head = mayStart ? DateLine(lines[i]) : std::nullopt) {
            finish();
            current = head;
            continue;
        }
        // Before the first date line empty lines are passed over, but any other line refuses the
        // whole input.
        if (!current) {
            if (lines[i].empty()) continue;
            return Refused("line " + std::to_string(i + 1) + " is not a note's date line (YYYY-MM-DD and its flag)");
        }
        body.push_back(lines[i]);
    }
    finish();
    return parse;
}

// True when `text` is the whole note or one of its parts between blank lines.
bool HoldsText(std::string_view note, std::string_view text) {
    if (note == text) return true;
    constexpr std::string_view kBlank = "\r\n\r\n";
    // For a note of "A", a blank line and "B", the first part ends at 1, the next search starts at
    // 1 + 4 = 5, and that part is "B".
    for (std::size_t at = 0; at <= note.size();) {
        const std::size_t end = std::min(note.find(kBlank, at), note.size());
        if (note.substr(at, end - at) == text) return true;
        if (end == note.size()) break;
        at = end + kBlank.size();
    }
    return false;
}

// The text must be no longer than kMaxTextLength, which ImportNotes sees to by cutting it first.
// Bytes after the new NUL keep their old values.
void SetText(NoteRecord& record, std::string_view text) {
    std::memcpy(record.data() + kText, text.data(), text.size());
    record[kText + text.size()] = 0;
}

}  // namespace

ImportParse ParseNotesInput(std::string_view bytes) {
    // A note ends at a NUL byte, and a calendar holds none (a file of 16-bit characters would).
    if (bytes.find('\0') != std::string_view::npos) return Refused("it holds NUL bytes, which no text file does");
    const std::string_view text = WithoutBom(bytes);
    // The trimmed view serves to recognise the form. The parsers get the text with its leading
    // lines, so the line numbers in ParseText's refusals match the file.
    const std::string_view start = Trimmed(text);
    if (StartsWithNoCase(start, "BEGIN:VCALENDAR")) return ParseICalendar(text);
    const std::string_view firstLine = start.substr(0, start.find('\n'));
    if (DateLine(Trimmed(firstLine))) return ParseText(text);
    if (start.empty()) return Refused("it is empty");
    return Refused("it is neither an iCalendar file nor notes exported as text");
}

ImportResult ImportNotes(const std::string& inputPath) {
    const fileio::Opened input = fileio::OpenRegular(inputPath.c_str(), O_RDONLY);
    if (!input) return {false, input.Reason("cannot read", inputPath)};
    // The size is tested before any byte is read. Shifting by 20 gives whole megabytes: 314572800
    // bytes are shown as 300 MB.
    if (input.size > kMaxImportBytes)
        return {false, inputPath + " is " + std::to_string(input.size >> 20) + " MB, more than the " +
                           std::to_string(kMaxImportBytes >> 20) + " MB an import reads"};
    std::vector<std::uint8_t> bytes;
    if (!fileio::ReadWhole(input.fd.Get(), static_cast<std::size_t>(kMaxImportBytes), bytes))
        return {false, fileio::Failure("cannot read", inputPath, errno)};
    ImportParse parse = ParseNotesInput(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!parse.ok) return {false, inputPath + ": " + parse.reason};

    ImportResult result;
    result.replaced = parse.replaced;
    result.timed = parse.timed;
    result.noDay = parse.noDay;
    NotesReadResult read = ReadAllNotes();
    if (!read.ok) {
        // Having no Notes file yet is no failure, as the import then starts one; any other read
        // error stops before something is overwritten.
        if (!read.missing) return {false, read.reason};
        read.records.clear();  // no Notes file yet
    }
    std::vector<NoteRecord>& records = read.records;
    // The day's note is its last record, the one the notes book shows.
    std::map<DateKey, std::size_t> shown;
    for (std::size_t i = 0; i < records.size(); ++i)
        shown[{RecordYear(records[i]), RecordMonth(records[i]), RecordDay(records[i])}] = i;
    bool changed = false;
    for (ImportedNote& n : parse.notes) {
        std::string text = std::move(n.text);
        const auto it = shown.find({n.year, n.month, n.day});
        // Looked up afresh for each note, because emplace_back can move the records and leave an
        // older pointer dangling.
        NoteRecord* record = nullptr;
        if (it != shown.end()) {
            record = &records[it->second];
            const std::string had = RecordText(*record);
            // A text the day already holds changes nothing, so importing the same single-paragraph
            // note again does not double it.
            if (HoldsText(had, text)) {
                ++result.same;
                continue;
            }
            // An empty note takes the text alone, without blank lines in front, yet still counts
            // as appended. The record's flag stays as it was.
            if (!had.empty()) text = had + "\r\n\r\n" + text;
            ++result.appended;
        } else {
            // The size before emplace_back is the new record's index. Entering it lets a second
            // imported note for the same day find this record and be added to it.
            shown[{n.year, n.month, n.day}] = records.size();
            record = &records.emplace_back();
            SetRecordInt(*record, kYear, n.year);
            SetRecordInt(*record, kMonth, n.month);
            SetRecordInt(*record, kDay, n.day);
            SetRecordInt(*record, kFlag, n.flag);
            ++result.added;
        }
        // The end is what gets lost: 500 characters, the 4 of the blank line and 20 new ones make
        // 524, and the cut to 509 keeps 5 of the new. Each character is one byte, so none is
        // split.
        if (text.size() > kMaxTextLength) {
            text.resize(kMaxTextLength);
            ++result.cut;
        }
        SetText(*record, text);
        changed = true;
    }
    // When every text was there already, the Notes file is neither rewritten nor reported as
    // changed.
    if (!changed) return result;
    std::vector<std::uint8_t> out;
    out.reserve(records.size() * kRecordSize);
    for (const NoteRecord& r : records) out.insert(out.end(), r.begin(), r.end());
    if (std::string failed = fileio::WriteNewFile(kFileName, out, kFileName); !failed.empty()) return {false, failed};
    // An import has no caller's record to hand over, so a local one is passed and dropped. The
    // change is reported after the new file is in place.
    param::Record copy{};
    (void)MarkNotesChanged(copy);
    return result;
}

}  // namespace note
