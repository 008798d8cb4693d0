#include "shared/window_placement.h"

#include "shared/program_values.h"
#include "platform/frame.h"
#include "platform/toplevel.h"

wl::Point OnDesktopScreen(wl::Point at) {
    const wl::Point origin = wl::ScreenOrigin(wl::TopLevelOf(Program().mainFrame));
    return {origin.x + at.x, origin.y + at.y};
}

void BringToTop(const char* caption) {
    const wl::TopLevel w = wl::FindTopLevel(caption);
    if (!w) return;
    const wl::Rect r = wl::GetTopLevelRect(w);
    wl::SetTopLevelPos(w, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_SHOWWINDOW);
}

void RaiseWithoutActivation(const char* caption, std::optional<wl::Point> at) {
    bool topmost = false;
    const wl::TopLevel w = wl::FindTopLevel(caption, topmost);
    if (!w) return;
    const wl::Rect r = wl::GetTopLevelRect(w);
    const wl::Point p = at ? OnDesktopScreen(*at) : r.TopLeft();
    // A window kept on top every second is nearly always there already: asking again would only
    // set the window manager and the program's event threads to work.
    if (p == r.TopLeft() && wl::RaiseChangesNothing(w, topmost)) return;
    wl::SetTopLevelPos(w, true, p.x, p.y, r.Width(), r.Height(), wl::SWP_NOACTIVATE);
}

void RaiseKeepingPlace(const char* caption) {
    const wl::TopLevel w = wl::FindTopLevel(caption);
    if (!w) return;
    const wl::Rect r = wl::GetTopLevelRect(w);
    wl::SetTopLevelPos(w, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_NOMOVE | wl::SWP_NOSIZE | wl::SWP_NOREDRAW);
}
