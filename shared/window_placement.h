#pragma once
// Finding windows by caption and moving them in the z-order, as the desktop and its companion
// windows do. A caption that finds no window does nothing. Every fixed place counts from the
// top-left corner of the screen that holds the desktop, so that on several monitors all the
// windows open and tile on the desktop's screen.

#include <optional>

#include "platform/geometry.h"

// A fixed place on the desktop's screen, in the coordinates of the whole display.
wl::Point OnDesktopScreen(wl::Point at);

// Shows, raises and activates the window, keeping its place and size.
void BringToTop(const char* caption);
// Raises the window without activating it, at its place or at a new fixed place; the size stays.
void RaiseWithoutActivation(const char* caption, std::optional<wl::Point> at = std::nullopt);
// Raises the window keeping place and size without redrawing it (activating it).
void RaiseKeepingPlace(const char* caption);
