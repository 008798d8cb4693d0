#pragma once
// What the X tests ask the server themselves, on the connection the toolkit opened.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QApplication>
#include <xcb/xcb.h>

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

}  // namespace x11test
