#pragma once
// The classic colours the suite's pictures were drawn against: the system colours the
// application sets and the greys the clock and the greeting box paint with whatever those are.

#include "platform/gdi.h"

inline constexpr wl::Color kClassicFace = wl::Rgb(192, 192, 192);
inline constexpr wl::Color kClassicShadow = wl::Rgb(128, 128, 128);
