#pragma once
// The Parameter file: one 1500-byte record of shared settings in the current directory.
// Every window keeps its own copy of the whole record; every change is a read-modify-write
// of the whole record, with the file opened and closed inside the call. Only a regular file is
// used (a FIFO or a device named velds0.set counts as a file that cannot be opened, and nothing
// waits on it); a record is written back in place with one write of all 1500 bytes, flushed to
// the disk, so a linked velds0.set stays a link, and a write that fails part-way puts back what
// the file held; a new file appears whole or not at all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace param {

constexpr const char* kFileName = "velds0.set";

constexpr std::size_t kRecordSize = 1500;

// Field offsets; integers are signed 32-bit, little-endian.
constexpr std::size_t kNotesChanged = 0;
constexpr std::size_t kHomeX = 40;
constexpr std::size_t kHomeY = 44;
constexpr std::size_t kPuzzleMode = 396;
constexpr std::size_t kColumnSources = 400;  // 100 x int32, one per board cell
constexpr std::size_t kRowSources = 800;     // 100 x int32, one per board cell
constexpr std::size_t kSourceCount = 100;
constexpr std::size_t kReserved = 1300;      // kept exactly as read
constexpr std::size_t kReservedSize = 110;
constexpr std::size_t kPicturePath = 1410;   // zero-terminated
constexpr std::size_t kPicturePathSize = 90;
constexpr std::size_t kMaxPicturePathLength = kPicturePathSize - 1;

constexpr std::int32_t kDefaultHome = 250;

using Record = std::array<std::uint8_t, kRecordSize>;

// An offset whose four bytes do not lie inside the record reads 0 and is never written.
std::int32_t GetInt(const Record& record, std::size_t offset);
void SetInt(Record& record, std::size_t offset, std::int32_t value);

// The path up to its terminator (at most 89 characters).
std::string GetPicturePath(const Record& record);
// Stores at most the first 89 characters and zeroes the rest of the field.
void SetPicturePath(Record& record, std::string_view path);

// The record a new file starts with: all zero, home at (250, 250).
Record NewRecord();

enum class ReadStatus {
    Ok,           // the whole record was read (and written, where the call writes)
    CannotOpen,   // the file could not be opened (nor created, where the call creates)
    ShortRead,    // the file opened but holds less than a whole record
    WriteFailed,  // the whole record was read, but writing it back failed
    Created,      // the file was missing: made whole where the call writes, not made where it only reads
};

// Why the last call of this file that did not succeed failed, in the system's words where the
// system gave a reason ("cannot write velds0.set: No space left on device"); empty after a
// call that succeeded.
const std::string& LastFailure();

// True when the call read a whole record into the copy.
constexpr bool WholeRecordRead(ReadStatus status) {
    return status == ReadStatus::Ok || status == ReadStatus::WriteFailed;
}

// Read-only ("rb"). The copy changes only when the whole record was read.
ReadStatus ReadRecord(Record& copy);

// Update ("r+b"): reads the whole record into the copy, applies `change` to it and writes all
// 1500 bytes back. Nothing is written, and the copy is left as it was, unless the open and
// the whole read succeeded. With no `change` it only reads, as ReadRecord does.
ReadStatus ReadModifyWrite(Record& copy, const std::function<void(Record&)>& change);

// Update with the creating fallback: a missing file is made holding the whole record when
// something is written; when nothing is, none is made (an empty one would serve nobody), but the
// answer is Created all the same, as long as a file could be made there. A whole record read
// replaces the copy. `change` is then applied to the copy and the copy is written back; after a
// failed read that happens only when `writeEvenIfShort`, and then the bytes a short file holds
// are kept and only the missing rest of the record comes from the copy. An empty `change` never
// writes. The result names the first thing that went wrong: CannotOpen when neither mode opened,
// Created or ShortRead when the read failed, WriteFailed when the read succeeded but the write
// did not. Callers show their "creating parameter file" box when !WholeRecordRead(result);
// `written`, when given, tells whether a full record reached the file.
ReadStatus UpdateOrCreate(Record& copy, const std::function<void(Record&)>& change, bool writeEvenIfShort,
                          bool* written = nullptr);

// Start-up creation. An existing file is left alone (not even rewritten), unless it holds no
// byte at all; a missing or empty one is made with NewRecord(), which also becomes the copy.
// Returns true when a new record was written in full; when one was due but could not be,
// LastFailure() says why.
bool CreateAtStartup(Record& copy);

// The calendar's side of the notes-changed flag: reads the whole record into the copy and,
// when the flag is non-zero, clears it and writes the record back. Returns true when the
// flag was set, so the caller reloads its flagged dates (even if the write-back failed).
bool ClearNotesChangedIfSet(Record& copy);

}  // namespace param
