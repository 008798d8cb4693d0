// The notes written out: a small Notes file exported and the result read back, the iCalendar
// file through the same library that any calendar program would parse it with.

#include "notes/notes_export.h"

#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "notes/tests/export_fixture.h"
#include "tests/scoped_work_dir.h"

namespace {

using testdir::ReadBytes;
using testdir::ScopedWorkDir;
using testdir::WriteBytes;

struct ParsedEvent {
    std::string uid, start, end, summary, description, categories;
    bool operator==(const ParsedEvent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ParsedEvent& e) {
    return os << e.uid << " " << e.start << ".." << e.end << " [" << e.categories << "] " << e.summary << " | " << e.description;
}

std::string DateText(icaltimetype t) {
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d%s", t.year, t.month, t.day, t.is_date ? "" : "T");
    return s;
}

std::string Text(icalcomponent* c, icalproperty_kind kind, const char* (*get)(const icalproperty*)) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    return p ? get(p) : "";
}

std::vector<ParsedEvent> ParseEvents(const std::string& ics, std::string& problems) {
    icalcomponent* calendar = icalparser_parse_string(ics.c_str());
    if (!calendar) {
        problems = "not iCalendar";
        return {};
    }
    if (icalcomponent_count_errors(calendar) != 0) problems = "errors in the calendar";
    if (!icalcomponent_get_first_property(calendar, ICAL_VERSION_PROPERTY) ||
        !icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY)) {
        problems += " no VERSION or PRODID";
    }
    std::vector<ParsedEvent> events;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (!icalcomponent_get_first_property(e, ICAL_DTSTAMP_PROPERTY)) problems += " an event without DTSTAMP";
        events.push_back({Text(e, ICAL_UID_PROPERTY, icalproperty_get_uid), DateText(icalcomponent_get_dtstart(e)), DateText(icalcomponent_get_dtend(e)),
                          Text(e, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary),
                          Text(e, ICAL_DESCRIPTION_PROPERTY, icalproperty_get_description),
                          Text(e, ICAL_CATEGORIES_PROPERTY, icalproperty_get_categories)});
    }
    icalcomponent_free(calendar);
    return events;
}

std::string FileText(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

TEST(NotesExport, ICalendarHoldsOneAllDayEventPerNoteWithItsTextAndFlag) {
    ScopedWorkDir dir;
    WriteBytes(note::kFileName, FixtureFile());
    struct stat before {};
    ASSERT_EQ(::stat(note::kFileName, &before), 0);

    const note::ExportResult result = note::ExportNotes("notes.ics", 889488000);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.written, 5);
    EXPECT_EQ(result.leftOut, 1);  // 30 February

    std::string problems;
    const std::vector<ParsedEvent> events = ParseEvents(FileText("notes.ics"), problems);
    EXPECT_EQ(problems, "");
    const std::vector<ParsedEvent> expected = {
        {"19980201-1@velmora-desktop", "1998-02-01", "1998-02-02", "Green flag", "", "Green"},
        {"19980310-1@velmora-desktop", "1998-03-10", "1998-03-11", "Caf\u00E9 \u20AC5 \u201Cquoted\u201D", "Caf\u00E9 \u20AC5 \u201Cquoted\u201D\nline two", "Red"},
        {"19980310-2@velmora-desktop", "1998-03-10", "1998-03-11", "second note, same day; back\\slash", "second note, same day; back\\slash", "Blue"},
        {"19980311-1@velmora-desktop", "1998-03-11", "1998-03-12", "no flag shown", "no flag shown", ""},
        {"19991231-1@velmora-desktop", "1999-12-31", "2000-01-01", "Ende \u00FC\u00DF \u2013 fin", "Ende \u00FC\u00DF \u2013 fin", "Purple"},
    };
    EXPECT_EQ(events, expected);

    // Only read: the same bytes, not even touched.
    EXPECT_EQ(ReadBytes(note::kFileName), FixtureFile());
    struct stat after {};
    ASSERT_EQ(::stat(note::kFileName, &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST(NotesExport, TextListsEveryNoteByDateWithItsFlag) {
    ScopedWorkDir dir;
    WriteBytes(note::kFileName, FixtureFile());
    const note::ExportResult result = note::ExportNotes("notes.txt", 0);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.written, 6);
    EXPECT_EQ(FileText("notes.txt"),
              "1998-02-01  green\n"
              "\n"
              "1998-02-30  red\n"
              "a day that does not exist\n"
              "\n"
              "1998-03-10  red\n"
              "Caf\u00E9 \u20AC5 \u201Cquoted\u201D\n"
              "line two\n"
              "\n"
              "1998-03-10  blue\n"
              "second note, same day; back\\slash\n"
              "\n"
              "1998-03-11  no flag\n"
              "no flag shown\n"
              "\n"
              "1999-12-31  purple\n"
              "Ende \u00FC\u00DF \u2013 fin\n"
              "\n");
}

TEST(NotesExport, WritesNothingWhenTheNotesCannotBeReadOrTheTargetIsTheNotesFile) {
    ScopedWorkDir dir;
    note::ExportResult result = note::ExportNotes("notes.ics", 0);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reason.find("No such file"), std::string::npos) << result.reason;
    EXPECT_FALSE(testdir::Exists("notes.ics"));

    WriteBytes(note::kFileName, FixtureFile());
    ASSERT_EQ(::link(note::kFileName, "same.ics"), 0);
    result = note::ExportNotes("same.ics", 0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(ReadBytes(note::kFileName), FixtureFile());
}

TEST(NotesExport, FormatFollowsTheFileName) {
    EXPECT_EQ(note::FormatForFileName("a.ics"), note::ExportFormat::ICalendar);
    EXPECT_EQ(note::FormatForFileName("/x/NOTES.ICS"), note::ExportFormat::ICalendar);
    EXPECT_EQ(note::FormatForFileName("ics"), note::ExportFormat::Text);
    EXPECT_EQ(note::FormatForFileName("a.ics.txt"), note::ExportFormat::Text);
}

}  // namespace
