/*
 * Looks the desktop bar up afresh through the application's main window on each call, and does
 * nothing while any link is missing.
 */
#include "shared/tooltip_step.h"

#include "platform/application.h"
#include "platform/control_bar.h"
#include "platform/frame.h"

void DesktopBarTooltipSwitch(bool on) {
    wl::Application* app = wl::Application::Current();
    wl::FrameWindow* main = app ? app->GetMainWindow() : nullptr;
    auto* bar = main ? dynamic_cast<wl::ControlBar*>(main->ChildWithId(kToolbarChildId)) : nullptr;
    if (!bar) return;
    // The call that creates the control ignores `on`.
    if (!bar->HasTooltip()) bar->CreateTooltip();
    else bar->ActivateTooltip(on);
}

void TooltipStep(unsigned char& flag) {
    flag = flag == 0 ? 1 : 0;
    DesktopBarTooltipSwitch(flag != 0);
}
