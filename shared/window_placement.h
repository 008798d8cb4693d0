#pragma once
// Finding windows by caption and moving them in the z-order, as the desktop and its companion
// windows do. A caption that finds no window does nothing.

#include <optional>

#include "platform/geometry.h"

// Shows, raises and activates the window, keeping its place and size.
void BringToTop(const char* caption);
// Raises the window without activating it, at its place or at a new one; the size stays.
void RaiseWithoutActivation(const char* caption, std::optional<wl::Point> at = std::nullopt);
// Raises the window keeping place and size without redrawing it (activating it).
void RaiseKeepingPlace(const char* caption);
