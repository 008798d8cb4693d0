// Prints the export's peak resident memory at 21 notes (the floor) and at many (1,000,000 by
// default), for text and for iCalendar, each export run by the program itself in a process of
// its own. Exits 1 when a ratio passes 1.5: the export holds one note at a time.
//   export_memory_bench VELMORA-DESKTOP [NOTES]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "notes/notes_file.h"

namespace {

namespace fs = std::filesystem;

// A notes file of `count` notes on days spread over forty years, out of date order.
void WriteNotes(const fs::path& file, int count) {
    std::ofstream out(file, std::ios::binary);
    NoteRecord record{};
    unsigned seed = 1;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        SetRecordInt(record, note::kYear, 1990 + static_cast<int>(seed >> 8) % 40);
        SetRecordInt(record, note::kMonth, 1 + static_cast<int>(seed >> 16) % 12);
        SetRecordInt(record, note::kDay, 1 + static_cast<int>(seed >> 20) % 28);
        SetRecordInt(record, note::kFlag, 1 + i % 4);
        std::memset(record.data() + note::kText, 0, note::kTextSize);
        std::snprintf(reinterpret_cast<char*>(record.data() + note::kText), note::kTextSize,
                      "Note %d of the benchmark\r\nwith a second line", i);
        out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
}

// The peak resident memory of one export, in KB; -1 when it failed.
long PeakKb(const char* program, const fs::path& data, const fs::path& target) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execl(program, program, "--data-dir", data.c_str(), "--export-notes", target.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: export_memory_bench VELMORA-DESKTOP [NOTES]\n");
        return 2;
    }
    const int many = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const fs::path root = fs::temp_directory_path() / ("velmora-export-memory-" + std::to_string(::getpid()));
    int status = 0;
    for (const char* format : {"txt", "ics"}) {
        long floorKb = 0;
        for (const int count : {note::kSampleNoteCount, many}) {
            const fs::path data = root / std::to_string(count);
            fs::create_directories(data);
            fs::permissions(data, fs::perms::owner_all);
            if (!fs::exists(data / note::kFileName)) WriteNotes(data / note::kFileName, count);
            const fs::path target = root / (std::string("export.") + format);
            const long kb = PeakKb(argv[1], data, target);
            fs::remove(target);
            if (kb < 0) {
                std::fprintf(stderr, "the export of %d notes failed\n", count);
                status = 1;
                continue;
            }
            if (count == note::kSampleNoteCount) {
                floorKb = kb;
                std::printf(".%s export, %7d notes: peak %.1f MB (the floor)\n", format, count, kb / 1024.0);
                continue;
            }
            const double ratio = floorKb > 0 ? static_cast<double>(kb) / floorKb : 0;
            std::printf(".%s export, %7d notes: peak %.1f MB, %.2fx the floor\n", format, count, kb / 1024.0, ratio);
            if (ratio > 1.5) status = 1;
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
