/*
 * Scripts the services seam for tests: constructing a FakeServices installs it and destroying it
 * clears the seam, so two must not overlap. Requests are recorded first, then answered from the
 * front of a queue or with a default when the queue is empty. TempDirectory moves the whole
 * process, so relative paths land in the new directory until it is destroyed.
 */
#include "tests/fake_services.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <QCoreApplication>

namespace {
// January and February count with the year before, which puts the leap day last. For 10 March
// 1998: 1998 + 499 - 19 + 4 + 2 + 10 = 2494, and 2494 % 7 = 2, Tuesday.
int WeekdaySundayZero(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}
}  // namespace

FakeServices::FakeServices() {
    SetNow(1998, 3, 10);
    wl::SetServices(this);
}

FakeServices::~FakeServices() { wl::SetServices(nullptr); }

void FakeServices::SetNow(int year, int month, int day, int hour, int minute, int second) {
    now = wl::LocalTime{year, month, day, hour, minute, second, 0, WeekdaySundayZero(year, month, day)};
}

int FakeServices::MessageBox(wl::Window* owner, const std::string& text, const std::string& caption, unsigned flags) {
    boxes.push_back({owner, text, caption, flags});
    if (boxAnswers.empty()) return wl::IDOK;
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

int FakeServices::MessageBoxOver(std::uint32_t foreignOwner, const std::string& text, const std::string& caption,
                                 unsigned flags) {
    const int answer = MessageBox(nullptr, text, caption, flags);
    // MessageBox has just appended this box, so it is the last one.
    boxes.back().foreignOwner = foreignOwner;
    return answer;
}

std::optional<std::string> FakeServices::OpenFileDialog(wl::Window*, const wl::FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

TempDirectory::TempDirectory() {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    // mkdtemp replaces the X letters inside the buffer, which therefore must be writable.
    path_ = mkdtemp(templ.data());
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDirectory::~TempDirectory() {
    std::error_code ec;
    // Leaves the directory before removing it; the error codes keep the destructor from throwing
    // on failure.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

void SettleEvents() {
    // Handling one event may post others, hence several rounds. Deferred deletions are sent
    // explicitly because processEvents alone may leave them waiting.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
