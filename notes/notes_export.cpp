#include "notes/notes_export.h"

#include <sys/stat.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "notes/ical_library.h"
#include "shared/parameter_file.h"
#include "support/cp1252.h"
#include "support/date.h"
#include "support/file_io.h"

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

icaltimetype DateOf(const IcalLibrary& ical, int year, int month, int day) {
    icaltimetype t = ical.icaltime_null_date();
    t.year = year;
    t.month = month;
    t.day = day;
    return t;
}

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

ExportedNote ExportedNoteOf(const NoteRecord& r) {
    return {RecordYear(r), RecordMonth(r), RecordDay(r), RecordFlag(r), WithNewlines(Cp1252ToUtf8(RecordText(r)))};
}

std::string NoteAsText(const ExportedNote& n) {
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", n.year, n.month, n.day);
    const std::string_view flag = FlagName(n.flag);
    std::string out = date;
    out += "  ";
    out += flag.empty() ? kNoFlagName : flag;
    out += '\n';
    if (!n.text.empty()) {
        out += n.text;
        if (n.text.back() != '\n') out += '\n';
    }
    out += '\n';
    return out;
}

namespace {

// The calendar written one event at a time: its head (the calendar's own lines), an event a
// note, its end. Each event is made and freed on its own, so that memory does not grow with the
// number of notes; the lines are those the library writes for the whole calendar at once.
class CalendarWriter {
public:
    CalendarWriter(const IcalLibrary& ical, std::int64_t stampSeconds)
        : ical_(ical),
          stamp_(ical.icaltime_from_timet_with_zone(static_cast<time_t>(stampSeconds), 0,
                                                    ical.icaltimezone_get_utc_timezone())) {}

    std::string Head() const {
        std::unique_ptr<icalcomponent, IcalComponentFree> calendar(ical_.icalcomponent_new(ICAL_VCALENDAR_COMPONENT),
                                                                   IcalComponentFree{&ical_});
        ical_.icalcomponent_add_property(calendar.get(), ical_.icalproperty_new_version("2.0"));
        ical_.icalcomponent_add_property(
            calendar.get(), ical_.icalproperty_new_prodid("-//Velmora Software//Velmora Software Desktop//EN"));
        std::string head = AsText(calendar.get());
        if (head.size() >= kEnd.size() && head.compare(head.size() - kEnd.size(), kEnd.size(), kEnd) == 0) {
            head.resize(head.size() - kEnd.size());
        }
        return head;
    }

    // The note as an all-day event; `ofTheDay` is its place among the notes of its day (1, 2...).
    std::string Event(const ExportedNote& n, int ofTheDay) const {
        const icaltimetype start = DateOf(ical_, n.year, n.month, n.day);
        icaltimetype end = start;
        ical_.icaltime_adjust(&end, 1, 0, 0, 0);
        // Named by the day and the note's place among that day's notes, so that exporting again
        // after other days changed gives the same names and a calendar updates what it has.
        char uid[80];
        std::snprintf(uid, sizeof uid, "%04d%02d%02d-%d%.*s", n.year, n.month, n.day, ofTheDay,
                      static_cast<int>(kOwnUidEnd.size()), kOwnUidEnd.data());
        std::unique_ptr<icalcomponent, IcalComponentFree> event(ical_.icalcomponent_new(ICAL_VEVENT_COMPONENT),
                                                                IcalComponentFree{&ical_});
        for (icalproperty* p : {ical_.icalproperty_new_uid(uid), ical_.icalproperty_new_dtstamp(stamp_),
                                ical_.icalproperty_new_dtstart(start), ical_.icalproperty_new_dtend(end),
                                ical_.icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT)})
            ical_.icalcomponent_add_property(event.get(), p);
        const std::string_view flag = FlagName(n.flag);
        const std::string firstLine = n.text.substr(0, n.text.find('\n'));
        const std::string summary = !firstLine.empty() ? firstLine
                                    : !flag.empty()    ? Capitalised(flag) + " flag"
                                                       : std::string("Note");
        ical_.icalcomponent_add_property(event.get(), ical_.icalproperty_new_summary(summary.c_str()));
        if (!n.text.empty())
            ical_.icalcomponent_add_property(event.get(), ical_.icalproperty_new_description(n.text.c_str()));
        if (!flag.empty())
            ical_.icalcomponent_add_property(event.get(),
                                             ical_.icalproperty_new_categories(Capitalised(flag).c_str()));
        return AsText(event.get());
    }

    static constexpr std::string_view kEnd = "END:VCALENDAR\r\n";

private:
    std::string AsText(icalcomponent* component) const {
        char* text = ical_.icalcomponent_as_ical_string_r(component);
        std::string out = text ? text : "";
        std::free(text);
        return out;
    }

    const IcalLibrary& ical_;
    icaltimetype stamp_;
};

// A note's place in the export: its date, then its place in the file.
struct OrderKey {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int64_t index = 0;
    auto operator<=>(const OrderKey&) const = default;
};

// The most notes whose places are held at once: about 3 MB.
constexpr std::size_t kNotesPerPass = std::size_t{1} << 17;

}  // namespace

bool ForEachInDateOrder(NotesFileReader& reader, std::size_t perPass,
                        const std::function<bool(const NoteRecord&)>& each) {
    const std::size_t limit = std::max<std::size_t>(perPass, 1);
    std::vector<OrderKey> batch;  // a max-heap while a pass runs
    std::optional<OrderKey> after;
    NoteRecord record;
    for (;;) {
        reader.Rewind();
        batch.clear();
        // A file already in date order (the samples, or a file of empty records) goes out in
        // one more pass, whatever its size.
        bool inOrder = !after;
        OrderKey last;
        for (std::int64_t index = 0; reader.Next(record); ++index) {
            const OrderKey key{RecordYear(record), RecordMonth(record), RecordDay(record), index};
            if (inOrder && index > 0 && key < last) inOrder = false;
            last = key;
            if (after && key <= *after) continue;
            if (batch.size() < limit) {
                batch.push_back(key);
                std::push_heap(batch.begin(), batch.end());
            } else if (key < batch.front()) {
                std::pop_heap(batch.begin(), batch.end());
                batch.back() = key;
                std::push_heap(batch.begin(), batch.end());
            }
        }
        if (reader.Failed()) return false;
        if (inOrder && batch.size() == limit) {
            reader.Rewind();
            while (reader.Next(record)) {
                if (!each(record)) return false;
            }
            return !reader.Failed();
        }
        std::sort_heap(batch.begin(), batch.end());
        for (const OrderKey& key : batch) {
            if (!reader.ReadAt(key.index, record) || !each(record)) return false;
        }
        if (batch.size() < limit) return true;
        after = batch.back();
    }
}

namespace {

// The export's own file: written under a new name beside the target, synced, and renamed over
// the target, so that an old export stays whole until the new one is. The name is the target's
// with ".new", or, when that is taken, with a random tail after it: nothing that is already
// there is written or removed.
class ExportFile {
public:
    explicit ExportFile(std::string target) : target_(std::move(target)), name_(BaseName(target_)) {}
    ~ExportFile() {
        if (file_) {
            file_.Reset();
            fileio::Remove(temp_);
        }
    }
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Empty, or why the file cannot be made.
    std::string Create() {
        struct stat old {};
        const bool replacing = ::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp_ = target_ + ".new";
            if (attempt > 0) temp_ += "-" + std::to_string(random() % 1000000000u);
            fileio::Step(BaseName(temp_), "create");
            const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                file_ = fileio::Fd(fd);
                // A file replaced keeps its permissions; a new one has those the user's umask gives.
                if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) return Fail("cannot write");
                return {};
            }
            if (errno != EEXIST) return fileio::Failure("cannot write", target_, errno);
        }
        return fileio::Failure("cannot write", target_, EEXIST);
    }

    bool Write(std::string_view bytes) {
        buffer_ += bytes;
        return buffer_.size() < kBufferSize || Flush();
    }

    // Empty, or why the export did not reach the target.
    std::string Finish() {
        if (!Flush() || !fileio::SyncToDisk(file_.Get(), BaseName(temp_)) || !file_.Close()) {
            return Fail("cannot write");
        }
        fileio::Step(name_, "rename");
        if (!fileio::RenameOver(temp_, target_)) {
            const int error = errno;
            fileio::Remove(temp_);
            return fileio::Failure("cannot write", target_, error);
        }
        return {};
    }

    std::string Fail(std::string_view what) {
        const int error = errno_ != 0 ? errno_ : errno;
        file_.Reset();
        fileio::Remove(temp_);
        return fileio::Failure(what, target_, error);
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 16;

    static std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    bool Flush() {
        if (errno_ != 0) return false;
        if (buffer_.empty()) return true;
        if (written_ == 0) fileio::Step(BaseName(temp_), "write");
        if (!fileio::WriteAt(file_.Get(), written_, buffer_.data(), buffer_.size())) {
            errno_ = errno;
            return false;
        }
        written_ += static_cast<std::int64_t>(buffer_.size());
        buffer_.clear();
        return true;
    }

    std::string target_;
    std::string name_;
    std::string temp_;
    fileio::Fd file_;
    std::string buffer_;
    std::int64_t written_ = 0;
    int errno_ = 0;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Why `target` must not be written, or empty. The current directory is the data directory:
// nothing in it or below it is written, nor any other name of the program's own files, nor
// anything that is not a regular file (a FIFO is never opened, so nothing waits on it), nor a
// symbolic link, whose end could be anywhere.
std::string Refusal(const std::string& target) {
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::canonical(".", ec);
    if (ec) return "the data directory cannot be found: " + ec.message();
    const std::filesystem::path folder = std::filesystem::canonical(fileio::DirectoryOf(target), ec);
    if (ec) return "cannot write " + target + ": " + ec.message();
    if (std::mismatch(data.begin(), data.end(), folder.begin(), folder.end()).first == data.end()) {
        return target + " lies inside the data directory " + data.string();
    }
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? std::string() : fileio::Failure("cannot write", target, errno);
    if (S_ISLNK(st.st_mode)) return target + " is a symbolic link; name the file it points to";
    if (!S_ISREG(st.st_mode)) return target + " is not a regular file";
    struct stat own {};
    if (::stat(kFileName, &own) == 0 && SameFile(st, own)) return target + " is the notes file itself";
    for (const char* name : {param::kFileName, kWorkFileName, kBackupFileName, "velds0.set.new", "velds0.tnf.new"}) {
        if (::stat(name, &own) == 0 && SameFile(st, own)) return target + " is the program's own file " + name;
    }
    return {};
}

}  // namespace

ExportResult ExportNotes(const std::string& outputPath, std::int64_t stampSeconds) {
    if (std::string refusal = Refusal(outputPath); !refusal.empty()) return {false, std::move(refusal), 0, 0};
    NotesFileReader reader;
    if (!reader) return {false, reader.Reason(), 0, 0};
    const bool calendar = FormatForFileName(outputPath) == ExportFormat::ICalendar;
    const IcalLibrary* ical = calendar ? TheIcalLibrary() : nullptr;
    if (calendar && !ical) {
        return {false, std::string("cannot write iCalendar: the library ") + VELMORA_LIBICAL + " cannot be loaded", 0, 0};
    }

    ExportFile out(outputPath);
    if (std::string failure = out.Create(); !failure.empty()) return {false, std::move(failure), 0, 0};
    ExportResult result;
    std::optional<CalendarWriter> writer;
    if (calendar) writer.emplace(*ical, stampSeconds);
    if (writer && !out.Write(writer->Head())) return {false, out.Fail("cannot write"), 0, 0};
    std::optional<ExportedNote> previous;
    int ofTheDay = 0;
    const bool read = ForEachInDateOrder(reader, kNotesPerPass, [&](const NoteRecord& record) {
        ExportedNote n = ExportedNoteOf(record);
        if (!writer) {
            ++result.written;
            return out.Write(NoteAsText(n));
        }
        // A note whose date does not exist cannot be an event.
        if (!IsRealDate(n.day, n.month, n.year)) {
            ++result.leftOut;
            return true;
        }
        const bool sameDay = previous && previous->year == n.year && previous->month == n.month && previous->day == n.day;
        ofTheDay = sameDay ? ofTheDay + 1 : 1;
        ++result.written;
        const bool ok = out.Write(writer->Event(n, ofTheDay));
        previous = std::move(n);
        return ok;
    });
    if (!read) {
        if (reader.Failed()) {
            std::string reason = reader.Reason();
            (void)out.Fail("cannot write");
            return {false, std::move(reason), 0, 0};
        }
        return {false, out.Fail("cannot write"), 0, 0};
    }
    if (writer && !out.Write(CalendarWriter::kEnd)) return {false, out.Fail("cannot write"), 0, 0};
    if (std::string failure = out.Finish(); !failure.empty()) return {false, std::move(failure), 0, 0};
    return result;
}

}  // namespace note
