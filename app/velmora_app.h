#pragma once
// The application object: builds the desktop window, the main frame and the desktop bar.

#include <string>
#include <vector>

#include "app/instance_names.h"
#include "platform/application.h"
#include "platform/instance_lock.h"
#include "platform/picture_read.h"
#include "platform/toplevel.h"

class TMainWin;
class VelmoraControlBar;

class VelmoraApp : public wl::Application {
public:
    // Sets the suite's classic look (UseClassicLook) before anything is built.
    VelmoraApp();
    void InitMainWindow() override;

    // The application tooltip: made by InitMainWindow on the main frame; no tool is ever added
    // to it, so it shows nothing of its own.
    bool HasAppTooltip() const { return appTooltip_; }
    TMainWin* Desktop() const { return desktop_; }
    VelmoraControlBar* DesktopBar() const { return bar_; }
    // A notice shown once in a message box over the desktop, as soon as the desktop is up
    // (set before Start).
    void SetStartNotice(std::string text, std::string caption);

private:
    std::string noticeText_, noticeCaption_;
    bool appTooltip_ = false;
    TMainWin* desktop_ = nullptr;
    VelmoraControlBar* bar_ = nullptr;
};

// The pictures the desktop's first paint shows, for reading ahead: its bar's buttons and its icon.
std::vector<wl::PicturesReadAhead::Picture> DesktopStartPictures();

// The start-up guard: true when no other copy runs, that is when no window has the desktop's
// title and no other process holds `lock` for the current (data) directory; the lock stays
// taken while `lock` lives, with this copy's display written in it. When another copy runs, says
// so in a message box and answers false, having touched nothing; a copy known only by the lock
// is said to run on its display when that is another one. A lock that cannot be made at all does not stop the start. The window
// is looked for now, or taken from `early`, a search begun before the toolkit was made.
bool SingleInstanceGuard(wl::InstanceLock& lock, wl::EarlyTopLevelSearch* early = nullptr);
// The icon resource of the desktop's frame and of the application.
inline constexpr int kDesktopIcon = 2;
