#pragma once
// What the X tests ask the server themselves, on the connection the toolkit opened.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "tests/fake_services.h"

namespace x11test {

inline xcb_connection_t* Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

inline xcb_atom_t Atom(const char* name) {
    xcb_connection_t* c = Connection();
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// A property of 32-bit values (windows, atoms, cardinals); empty when the window has none.
inline std::vector<std::uint32_t> Property32(xcb_window_t w, const char* name, xcb_atom_t type) {
    const xcb_atom_t atom = Atom(name);
    auto* r = xcb_get_property_reply(Connection(), xcb_get_property(Connection(), 0, w, atom, type, 0, 1024), nullptr);
    std::vector<std::uint32_t> values;
    if (r && r->format == 32) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
        values.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return values;
}

// Every request the toolkit has sent so far (and the tests, on the same connection) is on the
// server, and every event the server sent before answering is in the connection's queue.
inline void Sync() { std::free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr)); }

// Runs the event loop, syncing with the server, until `done` or the time given has passed. The
// toolkit's reader thread hands the server's events over when it gets to run, which on a busy
// machine can take longer than any fixed number of rounds.
template <class F>
bool WaitFor(F done, int milliseconds = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > milliseconds) return false;
        Sync();
        SettleEvents();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Whether every top-level window shown (and not minimised) has been mapped and exposed.
inline bool AllExposed() {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized()) continue;
        const QWindow* native = w->windowHandle();
        if (!native || !native->isExposed()) return false;
    }
    return true;
}

// Lets the server and the toolkit catch up: every window shown is exposed, the toolkit has
// answered what it heard, and its answers are on the server.
inline void Settle() {
    if (!WaitFor(AllExposed)) ADD_FAILURE() << "a window shown is still not exposed";
    for (int i = 0; i < 3; ++i) {
        Sync();
        SettleEvents();
    }
    Sync();
}

}  // namespace x11test
