#pragma once
// The Notes file: one 550-byte record per dated note, in the current directory, with no
// header. The notes window and its editor work on one program-wide notes state that mirrors
// the file; the calendar reads the dates and flags of all notes into a list of its own.
// Every operation opens and closes the file inside the call. A velds0.tnf that is not a regular
// file (a FIFO, a device) counts as unreadable: nothing waits on it or reads it without end.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/parameter_file.h"
#include "support/file_io.h"

namespace note {

constexpr const char* kFileName = "velds0.tnf";
constexpr const char* kWorkFileName = "velds.wrk";    // survivors while a note is removed
constexpr const char* kBackupFileName = "velds.tmp";  // the file as it was before the last removal

constexpr std::size_t kRecordSize = 550;

// Field offsets; integers are signed 32-bit, little-endian.
constexpr std::size_t kYear = 0;
constexpr std::size_t kMonth = 4;
constexpr std::size_t kDay = 8;
constexpr std::size_t kFlag = 12;
constexpr std::size_t kReserved = 16;
constexpr std::size_t kReservedSize = 24;
constexpr std::size_t kText = 40;
constexpr std::size_t kTextSize = 510;
// The last byte of the text field always counts as a terminator.
constexpr std::size_t kMaxTextLength = kTextSize - 1;

// Flag colours.
constexpr std::int32_t kRed = 1;
constexpr std::int32_t kBlue = 2;
constexpr std::int32_t kGreen = 3;
constexpr std::int32_t kPurple = 4;
constexpr std::int32_t kNoFlagChosen = 99;

// "red", "blue", "green", "purple"; "" for a flag colour that shows no flag.
std::string_view FlagName(std::int32_t flag);
// What stands where a flag's name would for a note that shows no flag.
constexpr std::string_view kNoFlagName = "no flag";
// A lower-case name with its first letter a capital: "Red", "No flag".
std::string Capitalised(std::string_view name);

// A day as the records date it, for finding a day's records.
struct DateKey {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    auto operator<=>(const DateKey&) const = default;
};

constexpr std::size_t kDateTableStartSize = 490;
constexpr int kSampleNoteCount = 21;

}  // namespace note

using NoteRecord = std::array<std::uint8_t, note::kRecordSize>;

std::int32_t RecordInt(const NoteRecord& record, std::size_t offset);
void SetRecordInt(NoteRecord& record, std::size_t offset, std::int32_t value);
inline std::int32_t RecordYear(const NoteRecord& r) { return RecordInt(r, note::kYear); }
inline std::int32_t RecordMonth(const NoteRecord& r) { return RecordInt(r, note::kMonth); }
inline std::int32_t RecordDay(const NoteRecord& r) { return RecordInt(r, note::kDay); }
inline std::int32_t RecordFlag(const NoteRecord& r) { return RecordInt(r, note::kFlag); }
// The text bytes (Windows-1252) up to the first NUL, at most 509 of them.
std::string RecordText(const NoteRecord& record);

// One date-table entry: the first 16 bytes of a record.
struct DateEntry {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t flag = 0;
    bool operator==(const DateEntry&) const = default;
};

// The notes state of the program: the day the notes window shows and the tables that
// mirror the file. Entry i of the date table mirrors record i of the file.
struct NotesState {
    std::int32_t year = 0;  // current date
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t flagColour = 0;      // 0 before the first display, 1..4, or 99: none chosen
    std::int32_t defaultFlagSet = 0;  // 1 while "Default Flag Set" shows
    std::int32_t found = 0;           // 1 when the last LoadDayNote found the current date
    std::int32_t foundIndex = -1;     // record index FindNoteIndex found, or -1
    std::int32_t recordCount = 0;     // entries of the date table in use
    // Starts with 490 zeroed entries and grows as needed, so that no note is ever left out
    // of the table or overwritten because the table is full. Entries from recordCount on
    // are zero.
    std::vector<DateEntry> dateTable = std::vector<DateEntry>(note::kDateTableStartSize);
    NoteRecord record{};  // the last record read or written
};

// The single notes state of the program.
NotesState& Notes();

// What a note operation that can fail reports; `reason` says why when !ok.
struct [[nodiscard]] NotesIoResult {
    bool ok = true;
    std::string reason;
};

// Rebuilds the date table and record count from every whole record of the file.
void LoadDateTable();
// Sets found for the current date and leaves its record in record_ (with duplicates, the
// last one in file order that reads whole).
void LoadDayNote();
// Sets foundIndex to the record LoadDayNote shows for the current date (with duplicates, the
// last one in file order that reads whole), leaving it in record_; -1 when there is none.
void FindNoteIndex();
// Stores `cp1252Text` (cut to 509 bytes) and flagColour as the current date's note, in place
// or appended. A flag colour of 99 is stored as purple and sets defaultFlagSet. The caller's
// Parameter record copy is used to mark the notes changed. On failure the flag colour, the
// default-flag indicator, the record count and the date table stay as they were; only the
// lookup (foundIndex, record_) may have moved, and a date table that did not match the file
// may have been read afresh from it.
NotesIoResult SaveDayNote(std::string_view cp1252Text, param::Record& callerCopy);
// Removes every record of the current date by rewriting the file through the work files.
// velds0.tnf holds either the old or the new record set at every instant; on failure the
// file and the date table are unchanged. A velds0.tnf that cannot be opened for writing is
// refused, as a save refuses it. When velds0.tnf is a symbolic link, the file it points to is
// replaced, with the work files beside it, and the link stays. The new file keeps the old
// one's permissions. With no Notes file there is nothing to remove, and that is no failure.
// The work file is locked from its creation until the switch is over; a velds.wrk that another
// process holds locked is never deleted, and the removal is refused instead. The switch's
// steps ("remove velds.tmp", "keep velds.tmp", "rename velds.wrk") pass the file layer's step
// seam, which can refuse each of them: the removal then fails there.
NotesIoResult DeleteDayNote(param::Record& callerCopy);
// Sets the notes-changed flag of the Parameter file through the caller's copy; does nothing
// when that file cannot be opened or read whole.
param::ReadStatus MarkNotesChanged(param::Record& callerCopy);

// The calendar's list of note dates, in file order.
struct FlaggedDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t flag = 0;
    std::int32_t index = 0;  // record index in the file
};
using FlaggedList = std::vector<FlaggedDate>;

// Replaces the list by one entry for every whole record of the file; returns their number.
int ReadFlaggedDates(FlaggedList& list);
// The flag colour of the last of the first `count` entries that matches the date; 0 if none.
std::int32_t FlagForDate(std::int32_t year, std::int32_t month, std::int32_t day, const FlaggedList& list,
                         int count);

// Every whole record of the Notes file in file order, the file opened for reading only.
struct [[nodiscard]] NotesReadResult {
    bool ok = true;
    std::string reason;  // why the file could not be read, when !ok
    std::vector<NoteRecord> records;
    bool missing = false;  // !ok because there is no Notes file
};
NotesReadResult ReadAllNotes();

// velds0.tnf opened for reading only, its whole records read in file order (in large blocks, so
// that a pass costs a few reads however many notes the file holds) or one at an index. A
// partial last record is never seen.
class NotesFileReader {
public:
    NotesFileReader();
    // False when the file could not be opened; Reason() says why.
    explicit operator bool() const { return static_cast<bool>(file_.fd); }
    // Why the file could not be opened, or why the last read failed.
    std::string Reason() const;
    // The file could not be opened because there is none.
    bool Missing() const;
    // The next record in file order; false at the end, and after a read error (Failed()).
    bool Next(NoteRecord& into);
    bool Failed() const { return error_ != 0; }
    // Back to the first record.
    void Rewind();
    // Record `index`; false when it cannot be read whole, which leaves `into` untouched.
    bool ReadAt(std::int64_t index, NoteRecord& into) const;

private:
    bool Refill();

    fileio::Opened file_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t offset_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    int error_ = 0;
};

// First start: when velds0.tnf does not exist, creates it with the 21 sample notes starting
// on the given day (today, from the caller), written to velds0.tnf.new beside it, synced and
// renamed into place, so it holds all of them or does not exist. An existing file, even an
// empty one, is left alone. Returns true when the samples were written; when they were due but
// could not be, `failure` (if given) says why in the system's words.
bool CreateSampleNotes(int day, int month, int year, std::string* failure = nullptr);
