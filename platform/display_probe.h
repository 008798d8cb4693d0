#pragma once
// Which window system to start on, decided before the GUI starts: Qt ends the process without a
// word of its own when it cannot reach the display, so the caller can explain first.
//
// The window layer places, stacks and finds top-level windows and holds the pointer through X,
// which a Wayland compositor does not let a client do; so X is chosen whenever it answers
// (XWayland in a Wayland session), Wayland alone only when no X display does, and a platform the
// user named in QT_QPA_PLATFORM is kept.

#include <string>

struct xcb_connection_t;

namespace wl {

// What the environment names and whether it answers.
struct DisplayFacts {
    std::string platform;         // QT_QPA_PLATFORM: the user's own choice when not empty
    std::string x11;              // DISPLAY
    bool x11Answers = false;
    std::string wayland;          // WAYLAND_DISPLAY
    bool waylandAnswers = false;  // its socket (or, unnamed, the default one) takes a connection
    bool waylandPlugin = false;   // Qt's Wayland platform plugin is installed (looked for only when it matters)
};

struct DisplayChoice {
    std::string platform;  // the Qt platform to ask for; empty: leave the user's choice to Qt
    std::string problem;   // why no display can be used, as a clause; empty when one can
    std::string note;      // why X was passed over for Wayland, as a clause, when it was named
    explicit operator bool() const { return problem.empty(); }
};

DisplayChoice ChooseDisplay(const DisplayFacts& facts);

// Reads the environment and tries each display it names.
DisplayFacts ReadDisplayFacts();

// Reads, chooses and, when a platform was chosen, sets QT_QPA_PLATFORM for the GUI made next.
DisplayChoice PrepareDisplay();

// The display check's own connection to the X display DISPLAY names, held for the life of the
// program; none when that display did not answer or was not tried.
xcb_connection_t* CheckedXConnection();

// Whether the GUI, once made, runs on Wayland.
bool OnWayland();
// The display the GUI runs on, as its user names it: DISPLAY's value on X, the Wayland
// display's name on Wayland (wayland-0 when none is named); empty on a platform without one.
std::string DisplayName();
// Whether two such names are one display: X names are compared without their screen number.
bool SameDisplay(const std::string& a, const std::string& b);
// Drops Qt's warnings that a Wayland compositor refused to move or grab the pointer, which come
// at every drag: the caller says once what cannot work there.
void QuietWaylandPointerWarnings();

}  // namespace wl
