#pragma once
// The readers under fuzzing open their files by bare name in the current directory. Each
// fuzzing process works in a private directory of its own (on a memory file system where
// there is one), made current once and removed when the process ends.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzdir {

inline void EnterScratchDirectory() {
    static const bool entered = [] {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        static std::string path = (base / "velmora-fuzz-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr || ::chdir(path.c_str()) != 0) {
            std::perror("velmora fuzz: scratch directory");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        });
        return true;
    }();
    (void)entered;
}

// Replaces the file by exactly these bytes.
inline void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::remove(name);
    std::FILE* file = std::fopen(name, "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror("velmora fuzz: write");
        std::abort();
    }
}

inline std::vector<std::uint8_t> ReadFile(const char* name) {
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return bytes;
    std::uint8_t buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}

inline bool Exists(const char* name) { return ::access(name, F_OK) == 0; }

// A broken expectation is a finding: it stops the run with the input saved, as a crash does.
#define FUZZ_EXPECT(condition)                                                                   \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)

}  // namespace fuzzdir
