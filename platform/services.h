#pragma once
// The one seam through which the program reaches what tests must control: the local clock and
// the pace of its timers, message boxes, the beep, the help viewer and the file-open dialog.
// Production installs the real services; tests install a scripted stand-in with SetServices.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace wl {

class Window;

struct LocalTime {
    int year = 1970;   // full year
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0;      // 0..23
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    int weekday = 4;   // 0 = Sunday .. 6 = Saturday
};

// Message box flags and answers, numbered as the classic desktop numbers them.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONINFORMATION = 0x40,
};
// A Yes/No/Cancel box answers Cancel with the dialogs' IDCANCEL (2).
enum MessageBoxAnswer : int { IDOK = 1, IDYES = 6, IDNO = 7 };

struct FileDialogRequest {
    std::string title;
    std::string filter;        // e.g. "Bitmaps (*.bmp)"
    std::string initialDir;
};

class Services {
public:
    virtual ~Services() = default;
    virtual LocalTime Now() = 0;
    virtual std::int64_t CalendarTime() = 0;  // seconds since the epoch
    // The period a timer asked for `period` really runs at: the same, except where a soak runs
    // the whole suite faster than life.
    virtual std::chrono::microseconds TimerPeriod(std::chrono::milliseconds period) { return period; }
    virtual int MessageBox(Window* owner, const std::string& text, const std::string& caption,
                           unsigned flags) = 0;
    // A message box owned by another program's top-level window (an X window id), shown over it.
    virtual int MessageBoxOver(std::uint32_t foreignOwner, const std::string& text, const std::string& caption,
                               unsigned flags) {
        (void)foreignOwner;
        return MessageBox(nullptr, text, caption, flags);
    }
    virtual void Beep() = 0;
    virtual void HelpFinder(Window* owner, const std::string& helpFile) = 0;
    // The help opened at one of its sections (an anchor of the help text).
    virtual void HelpSection(Window* owner, const std::string& helpFile, const std::string& section) {
        (void)section;
        HelpFinder(owner, helpFile);
    }
    virtual void HelpQuit(const std::string& helpFile) = 0;
    virtual std::optional<std::string> OpenFileDialog(Window* owner, const FileDialogRequest& request) = 0;
};

// The services in force. Before anything is installed, a plain system-clock implementation
// answers (message boxes then answer OK and print to standard error).
Services& Sys();
// The built-in default: the system clock, with message boxes that answer OK.
Services& SystemClockServices();
// Installs `services` (not owned); nullptr puts the built-in default back.
void SetServices(Services* services);

// The built-in default with its clock stopped, installed for its lifetime: for tools and tests
// that must see the same moment at every run.
class StoppedClock final : public Services {
public:
    StoppedClock(LocalTime now, std::int64_t calendarTime);
    ~StoppedClock() override;
    LocalTime Now() override { return now_; }
    std::int64_t CalendarTime() override { return calendarTime_; }
    int MessageBox(Window* owner, const std::string& text, const std::string& caption, unsigned flags) override {
        return SystemClockServices().MessageBox(owner, text, caption, flags);
    }
    void Beep() override { SystemClockServices().Beep(); }
    void HelpFinder(Window* owner, const std::string& helpFile) override {
        SystemClockServices().HelpFinder(owner, helpFile);
    }
    void HelpQuit(const std::string& helpFile) override { SystemClockServices().HelpQuit(helpFile); }
    std::optional<std::string> OpenFileDialog(Window* owner, const FileDialogRequest& request) override {
        return SystemClockServices().OpenFileDialog(owner, request);
    }

private:
    LocalTime now_;
    std::int64_t calendarTime_;
};

}  // namespace wl
