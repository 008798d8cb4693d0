/*
 * Raises windows that are already open, finding them by caption, and switches the tooltips of the
 * main window's toolbar. Each raise looks its window up afresh, so callers keep no handle, and a
 * caption that finds nothing is quietly ignored.
 */
#include "desktop/window_placement.h"

#include "platform/application.h"
#include "platform/control_bar.h"
#include "platform/frame.h"
#include "platform/toplevel.h"

void BringToTop(const char* caption) {
    const wl::TopLevel w = wl::FindTopLevel(caption);
    if (!w) return;
    const wl::Rect r = wl::GetTopLevelRect(w);
    wl::SetTopLevelPos(w, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_SHOWWINDOW);
}

void RaiseWithoutActivation(const char* caption, std::optional<wl::Point> at) {
    const wl::TopLevel w = wl::FindTopLevel(caption);
    if (!w) return;
    const wl::Rect r = wl::GetTopLevelRect(w);
    const wl::Point p = at.value_or(r.TopLeft());
    wl::SetTopLevelPos(w, true, p.x, p.y, r.Width(), r.Height(), wl::SWP_NOACTIVATE);
}

void RaiseKeepingPlace(const char* caption) {
    const wl::TopLevel w = wl::FindTopLevel(caption);
    if (!w) return;
    const wl::Rect r = wl::GetTopLevelRect(w);
    // The flags cancel the rectangle passed along, so only the stacking order changes; activation
    // is not held back here.
    wl::SetTopLevelPos(w, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_NOMOVE | wl::SWP_NOSIZE | wl::SWP_NOREDRAW);
}

void DesktopBarTooltipSwitch(bool on) {
    wl::Application* app = wl::Application::Current();
    wl::FrameWindow* main = app ? app->GetMainWindow() : nullptr;
    auto* bar = main ? dynamic_cast<wl::ControlBar*>(main->ChildWithId(kToolbarChildId)) : nullptr;
    if (!bar) return;
    // While the bar has no tooltip the call creates one whatever the argument says; the argument
    // counts only from then on.
    if (!bar->HasTooltip()) bar->CreateTooltip();
    else bar->ActivateTooltip(on);
}

void TooltipStep(unsigned char& flag) {
    flag = flag == 0 ? 1 : 0;
    DesktopBarTooltipSwitch(flag != 0);
}
