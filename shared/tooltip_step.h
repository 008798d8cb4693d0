#pragma once
// The tooltip step every window's set-up runs: it switches the desktop bar's tooltips.

// The tooltip switch of the desktop bar (the main window's child 32041): gives the bar a
// tooltip control when it has none, otherwise switches its tooltips on or off.
void DesktopBarTooltipSwitch(bool on);
// The tooltip step of a window's set-up: inverts the window's flag and applies the switch.
void TooltipStep(unsigned char& flag);

inline constexpr int kToolbarChildId = 32041;
