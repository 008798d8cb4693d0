#include "shared/parameter_file.h"
#include "support/little_endian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace param {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const char* mode) { return File(std::fopen(kFileName, mode)); }

bool ReadWhole(std::FILE* file, Record& into) {
    return std::fseek(file, 0, SEEK_SET) == 0 && std::fread(into.data(), kRecordSize, 1, file) == 1;
}

// Writes the record at offset 0 and closes the file, so that a failure to flush the data at
// close is reported too.
bool WriteWholeAndClose(File file, const Record& record) {
    bool ok = std::fseek(file.get(), 0, SEEK_SET) == 0 &&
              std::fwrite(record.data(), kRecordSize, 1, file.get()) == 1 && std::fflush(file.get()) == 0;
    ok = std::fclose(file.release()) == 0 && ok;
    return ok;
}

bool FitsInRecord(std::size_t offset) { return offset <= kRecordSize - 4; }

}  // namespace

std::int32_t GetInt(const Record& record, std::size_t offset) {
    if (!FitsInRecord(offset)) return 0;
    return ReadInt32LE(record.data() + offset);
}

void SetInt(Record& record, std::size_t offset, std::int32_t value) {
    if (!FitsInRecord(offset)) return;
    WriteInt32LE(record.data() + offset, value);
}

std::string GetPicturePath(const Record& record) {
    // The last byte of the field counts as the terminator whatever it holds.
    const auto begin = record.begin() + kPicturePath;
    const auto end = std::find(begin, begin + kMaxPicturePathLength, std::uint8_t{0});
    return std::string(begin, end);
}

void SetPicturePath(Record& record, std::string_view path) {
    const std::size_t length = std::min({path.size(), kMaxPicturePathLength, path.find('\0')});
    std::fill_n(record.begin() + kPicturePath, kPicturePathSize, std::uint8_t{0});
    std::copy_n(path.begin(), length, record.begin() + kPicturePath);
}

Record NewRecord() {
    Record record{};
    SetInt(record, kHomeX, kDefaultHome);
    SetInt(record, kHomeY, kDefaultHome);
    return record;
}

ReadStatus ReadRecord(Record& copy) {
    File file = Open("rb");
    if (!file) return ReadStatus::CannotOpen;
    Record read;
    if (!ReadWhole(file.get(), read)) return ReadStatus::ShortRead;
    copy = read;
    return ReadStatus::Ok;
}

ReadStatus ReadModifyWrite(Record& copy, const std::function<void(Record&)>& change) {
    File file = Open("r+b");
    if (!file) return ReadStatus::CannotOpen;
    Record read;
    if (!ReadWhole(file.get(), read)) return ReadStatus::ShortRead;
    copy = read;
    if (change) change(copy);
    return WriteWholeAndClose(std::move(file), copy) ? ReadStatus::Ok : ReadStatus::WriteFailed;
}

ReadStatus UpdateOrCreate(Record& copy, const std::function<void(Record&)>& change, bool writeEvenIfShort,
                          bool* written) {
    if (written) *written = false;
    bool created = false;
    File file = Open("r+b");
    if (!file) {
        file = Open("w+b");
        if (!file) return ReadStatus::CannotOpen;
        created = true;
    }

    Record read;
    const bool whole = ReadWhole(file.get(), read);
    ReadStatus status = ReadStatus::Ok;
    if (whole) {
        copy = read;
    } else {
        status = created ? ReadStatus::Created : ReadStatus::ShortRead;
    }

    if (change && (whole || writeEvenIfShort)) {
        change(copy);
        const bool ok = WriteWholeAndClose(std::move(file), copy);
        if (written) *written = ok;
        if (!ok && whole) status = ReadStatus::WriteFailed;
    }
    return status;
}

bool CreateAtStartup(Record& copy) {
    if (File existing = Open("r+b")) return false;
    File file = Open("w+b");
    if (!file) return false;
    copy = NewRecord();
    return WriteWholeAndClose(std::move(file), copy);
}

bool ClearNotesChangedIfSet(Record& copy) {
    File file = Open("r+b");
    if (!file) return false;
    Record read;
    if (!ReadWhole(file.get(), read)) return false;
    copy = read;
    if (GetInt(copy, kNotesChanged) == 0) return false;
    SetInt(copy, kNotesChanged, 0);
    // The caller reloads even if the write-back fails: the flag only ever asks for a reload.
    WriteWholeAndClose(std::move(file), copy);
    return true;
}

}  // namespace param
