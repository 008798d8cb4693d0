#pragma once
// The application object: builds the desktop window, the main frame and the desktop bar.

#include "platform/application.h"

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

private:
    bool appTooltip_ = false;
    TMainWin* desktop_ = nullptr;
    VelmoraControlBar* bar_ = nullptr;
};

// The start-up guard: true when no other copy runs. When one does, says so in a message box
// and answers false, having touched nothing.
bool SingleInstanceGuard();
