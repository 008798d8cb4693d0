// Times the start of programs on the X display: from the fork to the first of the program's
// top-level windows being viewable, and to its first paint (the first damage the X server
// reports on one of them). Programs are started in turn, the order rotated every round, and
// the medians are printed with each program's ratio to the first one.
//
//   startup_timer [--rounds N] [--clients N] [--cwd DIR] -- FLOOR [ARGS...] -- PROGRAM [ARGS...] ...
//
// --clients N first maps N windows of its own with titles, so that a window manager has that
// many clients listed while the programs start. A window counts as the program's when its id
// belongs to none of the connections whose windows were there before the fork.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Times in milliseconds from just before the fork; -1 means not seen yet, which TimeOne's loop
// tests and main treats as a failed start.
struct Timing {
    double viewable = -1;
    double painted = -1;
};

struct Display {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    std::uint32_t idMask = 0;
    std::uint8_t damageEvent = 0;
};

// Clears the bits a client picks for itself and leaves the part the server gave its connection,
// equal for all ids of one client. With a mask of 0x1fffff, window 0x2400007 gives 0x2400000.
std::uint32_t Base(const Display& d, xcb_window_t w) { return w & ~d.idMask; }

// Takes this process's own base from a freshly generated id, so it is known even with no windows
// open, then adds the base of each child of the root. A window manager that already has such a
// child is thereby known too, and frames it creates later are not taken for the program's.
std::set<std::uint32_t> KnownBases(const Display& d) {
    std::set<std::uint32_t> bases;
    bases.insert(Base(d, xcb_generate_id(d.c)));
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(d.c, xcb_query_tree(d.c, d.root), nullptr);
    if (tree) {
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) bases.insert(Base(d, kids[i]));
        free(tree);
    }
    return bases;
}

// Asks the server for the current state: viewable means that the window and all its ancestors are
// mapped. A window that has gone meanwhile gives a null reply, which counts as not viewable.
bool Viewable(const Display& d, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(d.c, xcb_get_window_attributes(d.c, w), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return viewable;
}

// Gives the program up to 200 waits of 5 ms, about a second, to end after SIGTERM, then kills it.
// Either way the child is reaped before the next start, so two timed programs don't run at once.
void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

Timing TimeOne(const Display& d, const std::vector<char*>& argv, const char* cwd) {
    // Events of earlier runs are gone before this one starts.
    while (xcb_generic_event_t* e = xcb_poll_for_event(d.c)) free(e);
    // Must be taken before the fork: a base collected later could be the new program's own, and
    // its windows would then be ignored.
    const std::set<std::uint32_t> known = KnownBases(d);
    std::vector<xcb_window_t> tracked;
    Timing t;

    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (cwd && ::chdir(cwd) != 0) _exit(127);
        ::execv(argv[0], argv.data());
        // _exit, not exit: the child holds copies of the parent's stdio buffers and X connection,
        // and must not flush them or run the parent's exit handlers.
        _exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::seconds(10);
    pollfd p{xcb_get_file_descriptor(d.c), POLLIN, 0};
    while ((t.viewable < 0 || t.painted < 0) && Clock::now() < deadline) {
        xcb_generic_event_t* e = xcb_poll_for_event(d.c);
        // The wait is capped at 50 ms so that the deadline is checked even when no event arrives.
        if (!e) {
            ::poll(&p, 1, 50);
            continue;
        }
        const Clock::time_point now = Clock::now();
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing types.
        const std::uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (c->parent == d.root && !known.count(Base(d, c->window))) {
                tracked.push_back(c->window);
                // The root's selection reports a window only while it is the root's child.
                // Selecting on the window itself keeps its map events coming after a window
                // manager has reparented it.
                const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(d.c, c->window, XCB_CW_EVENT_MASK, &mask);
                // Reports when the damage goes from empty to non-empty. Nothing here empties it
                // again, so later drawing does not flood the loop with events.
                xcb_damage_create(d.c, xcb_generate_id(d.c), c->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                // Polling for events does not send buffered requests; without the flush the
                // selection and the damage object could reach the server too late.
                xcb_flush(d.c);
            }
        } else if (type == XCB_MAP_NOTIFY && t.viewable < 0) {
            // The event's own window is not consulted: mapping a parent, such as a manager's
            // frame, can be what makes a tracked window viewable, so each map event rechecks them.
            for (xcb_window_t w : tracked)
                if (Viewable(d, w)) {
                    t.viewable = Ms(now - start);
                    break;
                }
        } else if (type == d.damageEvent + XCB_DAMAGE_NOTIFY && t.painted < 0) {
            auto* n = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (std::find(tracked.begin(), tracked.end(), n->drawable) != tracked.end()) t.painted = Ms(now - start);
        }
        free(e);
    }
    Stop(pid);
    return t;
}

// Sorts its own copy, so the caller's order stays. For an even count it takes the upper of the two
// middle values: of four, the third.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 9, clients = 0;
    const char* cwd = nullptr;
    std::vector<std::vector<char*>> programs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--clients") && i + 1 < argc) clients = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--cwd") && i + 1 < argc) cwd = argv[++i];
        else if (!std::strcmp(argv[i], "--")) programs.emplace_back();
        else if (!programs.empty()) programs.back().push_back(argv[i]);
    }
    // execv needs a null after the last argument. The size check below counts it, so a first
    // program of size 1 has no path.
    for (auto& p : programs) p.push_back(nullptr);
    if (programs.size() < 2 || programs[0].size() < 2) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--clients N] [--cwd DIR] -- FLOOR ... -- PROGRAM ...\n", argv[0]);
        return 2;
    }

    Display d;
    d.c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(d.c)) {
        std::fprintf(stderr, "startup_timer: no X display\n");
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(d.c);
    d.root = xcb_setup_roots_iterator(setup).data->root;
    d.idMask = setup->resource_id_mask;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(d.c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "startup_timer: the X server has no damage extension\n");
        return 2;
    }
    // The server assigns extension event numbers at run time, so TimeOne adds this base to
    // XCB_DAMAGE_NOTIFY.
    d.damageEvent = damage->first_event;
    // The damage extension expects the version to be negotiated before its other requests.
    free(xcb_damage_query_version_reply(d.c, xcb_damage_query_version(d.c, 1, 1), nullptr));

    std::vector<xcb_window_t> others;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    for (int i = 0; i < clients; ++i) {
        const xcb_window_t w = xcb_generate_id(d.c);
        // Lays the windows out in rows of ten, 20 pixels apart: i = 23 lands at 760, 540.
        xcb_create_window(d.c, XCB_COPY_FROM_PARENT, w, d.root, 700 + i % 10 * 20, 500 + i / 10 * 20, 60, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const std::string title = "Another program " + std::to_string(i + 1);
        xcb_change_property(d.c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        xcb_map_window(d.c, w);
        others.push_back(w);
    }
    // Unlike redirection, which one client at a time may hold, this selection works beside a
    // running window manager. TimeOne depends on it for the create events.
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(d.c, d.root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(d.c);
    if (clients > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the manager takes them in

    std::vector<std::vector<double>> viewable(programs.size()), painted(programs.size());
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            // With three programs, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0, so no program
            // keeps the same place in the order.
            const std::size_t which = (k + static_cast<std::size_t>(r)) % programs.size();
            const Timing t = TimeOne(d, programs[which], cwd);
            if (t.viewable < 0 || t.painted < 0) {
                std::fprintf(stderr, "startup_timer: %s showed no painted window\n", programs[which][0]);
                return 1;
            }
            viewable[which].push_back(t.viewable);
            painted[which].push_back(t.painted);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }
    for (xcb_window_t w : others) xcb_destroy_window(d.c, w);
    xcb_flush(d.c);

    // The first program is the divisor for each ratio, its own included, so its line reads 1.00x.
    const double floorViewable = Median(viewable[0]), floorPainted = Median(painted[0]);
    for (std::size_t k = 0; k < programs.size(); ++k) {
        const char* name = std::strrchr(programs[k][0], '/');
        const double v = Median(viewable[k]), p = Median(painted[k]);
        std::printf("%-20s viewable %6.1f ms (%.2fx)   painted %6.1f ms (%.2fx)   [%d clients, median of %d]\n",
                    name ? name + 1 : programs[k][0], v, v / floorViewable, p, p / floorPainted, clients, rounds);
    }
    xcb_disconnect(d.c);
    return 0;
}
