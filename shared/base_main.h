#pragma once
// The desktop window's base classes. Companion windows reach the desktop through TBaseMain.

#include "platform/window.h"

class TBaseBaseMain : public wl::Window {
public:
    using wl::Window::Window;
};

class TBaseMain : public TBaseBaseMain {
public:
    using TBaseBaseMain::TBaseBaseMain;
    // Opens the notes window on the date waiting in the date hand-off, or brings it to the top.
    virtual void ShowNotesForDate() {}
};
