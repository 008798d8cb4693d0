#pragma once
// What the start-up guard and the notes import share: the name of the lock that tells of a
// running copy of the desktop, and what a second copy is told.

inline constexpr const char* kInstanceLockPrefix = "velmora-desktop";
inline constexpr const char* kAlreadyRunningText = "VELMORA SOFTWARE - Desktop is already running";
