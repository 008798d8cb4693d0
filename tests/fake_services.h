#pragma once
// A scripted stand-in for the services seam: a fixed clock, recorded message boxes with
// queued answers, counted beeps, recorded help requests and a scripted file dialog.

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/services.h"

struct RecordedBox {
    wl::Window* owner;
    std::string text;
    std::string caption;
    unsigned flags;
    std::uint32_t foreignOwner = 0;  // another program's window that owns the box
};

class FakeServices final : public wl::Services {
public:
    FakeServices();
    ~FakeServices() override;

    // Sets the clock; the weekday follows from the date.
    void SetNow(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

    wl::LocalTime Now() override { return now; }
    std::int64_t CalendarTime() override { return calendarTime; }
    int MessageBox(wl::Window* owner, const std::string& text, const std::string& caption, unsigned flags) override;
    int MessageBoxOver(std::uint32_t foreignOwner, const std::string& text, const std::string& caption,
                       unsigned flags) override;
    std::chrono::microseconds TimerPeriod(std::chrono::milliseconds period) override {
        timerPeriods.push_back(period);
        return period;
    }
    void Beep() override { ++beeps; }
    void HelpFinder(wl::Window*, const std::string& file) override { helpCalls.push_back("finder " + file); }
    void HelpSection(wl::Window*, const std::string& file, const std::string& section) override {
        helpCalls.push_back("finder " + file + " at " + section);
    }
    void HelpQuit(const std::string& file) override { helpCalls.push_back("quit " + file); }
    std::optional<std::string> OpenFileDialog(wl::Window*, const wl::FileDialogRequest&) override;

    wl::LocalTime now;
    std::int64_t calendarTime = 889488000;  // 10 March 1998
    std::vector<RecordedBox> boxes;
    std::deque<int> boxAnswers;              // IDOK when empty
    int beeps = 0;
    std::vector<std::chrono::milliseconds> timerPeriods;  // every timer period asked for
    std::vector<std::string> helpCalls;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<wl::FileDialogRequest> fileRequests;  // what each file dialog was asked with
};

// A fresh empty directory made the current directory for the life of the object.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Runs the event loop's pending work, deferred deletions included, until it is quiet.
void SettleEvents();

// The bytes of a file, empty when it is missing.
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
