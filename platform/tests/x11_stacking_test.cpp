// On a real X server without a window manager: windows found by title in the order the server
// stacks them, minimised ones included; owned frames kept above their owner whatever raises
// it; a frame still being mapped held to the order asked for meanwhile; and what frames tell a
// window manager about maximising.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"
#include "x11_test_helpers.h"

namespace {

using x11test::Atom;
using x11test::Connection;
using x11test::Root;
using x11test::Settle;
using x11test::Sync;

// Another program's window, as far as this process's windows can tell: a bare X window.
class ForeignWindow {
public:
    explicit ForeignWindow(const std::string& title, bool map = true, xcb_window_t parent = XCB_NONE)
        : c_(Connection()), id_(xcb_generate_id(c_)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id_, parent ? parent : screen->root, 10, 10, 50, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        if (!title.empty())
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(title.size()), title.data());
        if (map) xcb_map_window(c_, id_);
        xcb_aux_sync();
    }
    ~ForeignWindow() {
        xcb_destroy_window(c_, id_);
        xcb_aux_sync();
    }
    // What a window manager leaves on a window it has minimised (3) or shows (1).
    void SetIconic(std::uint32_t iconic = 3) {
        const xcb_atom_t wmState = Atom("WM_STATE");
        const std::uint32_t state[2] = {iconic, XCB_NONE};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, wmState, wmState, 32, 2, state);
        xcb_aux_sync();
    }
    void Raise() {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, id_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_aux_sync();
    }
    std::uint32_t Id() const { return id_; }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* c_;
    xcb_window_t id_;
};


// Where a window is in the server's stacking order of the root's children (higher is above).
int StackPosition(std::uint32_t id) {
    auto* tree = xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), Root()), nullptr);
    int position = -1;
    auto* kids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        if (kids[i] == id) position = i;
    free(tree);
    return position;
}

int StackPosition(const wl::Window& w) { return StackPosition(w.Widget()->internalWinId()); }

class X11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Connection()) GTEST_SKIP() << "needs an X display";
    }
    FakeServices services;
};

TEST_F(X11Test, TheTopmostWindowOfATitleIsFoundMinimisedOrNotOursOrNot) {
    ForeignWindow low("Twin"), high("Twin");
    EXPECT_EQ(wl::FindForeignTopLevel("Twin").foreign, high.Id());
    low.Raise();
    EXPECT_EQ(wl::FindForeignTopLevel("Twin").foreign, low.Id());

    ForeignWindow minimised("Minimised", false);
    minimised.SetIconic();
    EXPECT_EQ(wl::FindForeignTopLevel("Minimised").foreign, minimised.Id());
    // A window nobody shows or minimised (a program's hidden helper window) is not found.
    ForeignWindow hidden("Hidden", false);
    EXPECT_FALSE(wl::FindForeignTopLevel("Hidden"));

    // Ours and another program's with one title: whichever is on top.
    wl::FrameWindow mine(nullptr, "Twin", new wl::Window(nullptr));
    mine.SetInitialPlacement(20, 20, 120, 80);
    mine.Create();
    Settle();
    EXPECT_EQ(wl::FindTopLevel("Twin").own, mine.Widget());
    low.Raise();
    EXPECT_EQ(wl::FindTopLevel("Twin").foreign, low.Id());
}

TEST_F(X11Test, AWindowManagersStackingListGivesTheOrderAndItsMinimisedWindows) {
    ForeignWindow a("Listed"), b("Listed");
    ForeignWindow minimised("Listed minimised", false);
    const xcb_atom_t stacking = Atom("_NET_CLIENT_LIST_STACKING");
    auto list = [&](std::vector<std::uint32_t> bottomToTop) {
        xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, Root(), stacking, XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(bottomToTop.size()), bottomToTop.data());
        Sync();
    };
    list({b.Id(), a.Id(), minimised.Id()});
    EXPECT_EQ(wl::FindForeignTopLevel("Listed").foreign, a.Id());
    EXPECT_EQ(wl::FindForeignTopLevel("Listed minimised").foreign, minimised.Id());
    list({a.Id(), b.Id()});
    EXPECT_EQ(wl::FindForeignTopLevel("Listed").foreign, b.Id());
    xcb_delete_property(Connection(), Root(), stacking);
    Sync();
}

// A window manager's lists on the root, set and taken away as a test needs them.
class WindowManagerLists {
public:
    ~WindowManagerLists() {
        for (const char* name : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_SUPPORTING_WM_CHECK"})
            xcb_delete_property(Connection(), Root(), Atom(name));
        Sync();
    }
    void Set(const char* name, xcb_window_t on, std::vector<std::uint32_t> ids) {
        xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, on, Atom(name), XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(ids.size()), ids.data());
        Sync();
    }
};

TEST_F(X11Test, WithoutAStackingListThePlainClientListCountsAndAnEmptyOneOnlyWhenAManagerRuns) {
    ForeignWindow listed("Managed"), unlisted("Unmanaged");
    ForeignWindow checker("", false);
    {
        WindowManagerLists wm;
        wm.Set("_NET_CLIENT_LIST", Root(), {listed.Id()});
        EXPECT_EQ(wl::FindForeignTopLevel("Managed").foreign, listed.Id());
        EXPECT_FALSE(wl::FindForeignTopLevel("Unmanaged"));

        // An empty list left behind by a manager that is gone: the windows are looked for.
        wm.Set("_NET_CLIENT_LIST", Root(), {});
        EXPECT_EQ(wl::FindForeignTopLevel("Unmanaged").foreign, unlisted.Id());
        wm.Set("_NET_SUPPORTING_WM_CHECK", Root(), {checker.Id()});
        EXPECT_EQ(wl::FindForeignTopLevel("Unmanaged").foreign, unlisted.Id());
        // Its check window names itself: a manager runs and manages nothing.
        wm.Set("_NET_SUPPORTING_WM_CHECK", checker.Id(), {checker.Id()});
        EXPECT_FALSE(wl::FindForeignTopLevel("Unmanaged"));
    }
    EXPECT_EQ(wl::FindForeignTopLevel("Managed").foreign, listed.Id());
}

TEST_F(X11Test, WithoutAnyListTheClientInsideAFrameIsFoundByItsTitle) {
    // Frames of a window manager that lists nothing: the client with WM_STATE lies one or three
    // levels down; a titled window four levels down or under a client is never taken.
    ForeignWindow frame("");
    ForeignWindow client("Framed client", true, frame.Id());
    client.SetIconic(1);
    ForeignWindow deepFrame("");
    ForeignWindow level1("", true, deepFrame.Id());
    ForeignWindow level2("", true, level1.Id());
    ForeignWindow deepClient("Deep client", true, level2.Id());
    deepClient.SetIconic(1);
    ForeignWindow level4("Too deep", true, deepClient.Id());
    ForeignWindow hiddenFrame("", false);
    ForeignWindow hiddenClient("Hidden client", true, hiddenFrame.Id());
    hiddenClient.SetIconic(1);
    ForeignWindow minimisedFrame("", false);
    ForeignWindow minimisedClient("Minimised client", true, minimisedFrame.Id());
    minimisedClient.SetIconic(3);

    EXPECT_EQ(wl::FindForeignTopLevel("Framed client").foreign, client.Id());
    EXPECT_EQ(wl::FindForeignTopLevel("Deep client").foreign, deepClient.Id());
    EXPECT_FALSE(wl::FindForeignTopLevel("Too deep"));
    EXPECT_FALSE(wl::FindForeignTopLevel("Hidden client"));
    EXPECT_EQ(wl::FindForeignTopLevel("Minimised client").foreign, minimisedClient.Id());
}

// An owner frame with two frames it owns, on the screen.
struct Owned {
    Owned() {
        owner = new wl::FrameWindow(nullptr, "Owner", new wl::Window(nullptr));
        owner->SetInitialPlacement(0, 0, 400, 300);
        owner->Create();
        first = new wl::FrameWindow(owner->Client(), "First owned", new wl::Window(nullptr));
        first->SetInitialPlacement(20, 40, 200, 150);
        first->Create();
        second = new wl::FrameWindow(owner->Client(), "Second owned", new wl::Window(nullptr));
        second->SetInitialPlacement(60, 80, 200, 150);
        second->Create();
        wl::DialogTemplate box;
        box.rect = {100, 100, 80, 40};
        box.caption = "Owned dialog";
        dialog = new wl::Dialog(owner->Client(), box, {6, 13});
        dialog->Create();
        Settle();
    }
    ~Owned() { delete owner; }
    wl::FrameWindow* owner;
    wl::FrameWindow* first;
    wl::FrameWindow* second;
    wl::Dialog* dialog;
};

TEST_F(X11Test, RaisingAnOwnerKeepsEveryFrameItOwnsAboveItInTheirOrderAndItsDialogsOnTop) {
    const struct {
        const char* how;
        void (*raise)(wl::FrameWindow&);
    } ways[] = {
        {"raised without activation",
         [](wl::FrameWindow& f) { f.SetWindowPos(true, 0, 0, 0, 0, wl::SWP_NOMOVE | wl::SWP_NOSIZE | wl::SWP_NOACTIVATE); }},
        {"raised and activated", [](wl::FrameWindow& f) { f.SetWindowPos(true, 0, 0, 0, 0, wl::SWP_NOMOVE | wl::SWP_NOSIZE); }},
        {"moved and raised", [](wl::FrameWindow& f) { f.SetWindowPos(true, 0, 0, 300, 60, wl::SWP_NOACTIVATE); }},
        {"shown", [](wl::FrameWindow& f) { f.Show(true); }},
        {"placed through the top-level search",
         [](wl::FrameWindow& f) {
             const wl::TopLevel t = wl::FindTopLevel(f.Title());
             const wl::Rect r = wl::GetTopLevelRect(t);
             wl::SetTopLevelPos(t, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_NOACTIVATE);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Owned o;
        // The first goes above the second; then the owner is raised.
        o.first->SetWindowPos(true, 0, 0, 0, 0, wl::SWP_NOMOVE | wl::SWP_NOSIZE | wl::SWP_NOACTIVATE);
        Settle();
        way.raise(*o.owner);
        Settle();
        EXPECT_LT(StackPosition(*o.owner), StackPosition(*o.second));
        EXPECT_LT(StackPosition(*o.second), StackPosition(*o.first));
        EXPECT_LT(StackPosition(*o.first), StackPosition(*o.dialog));
    }
}

TEST_F(X11Test, AFrameRaisedByATimerNeverCoversBoxesAndOneBroughtToTheTopCoversOnlyThoseThatWaitForNoAnswer) {
    Owned o;
    // A clock in the corner, owned as the companions are; an unowned greeting box, a help window
    // and a message box waiting for its answer.
    auto* clock = new wl::FrameWindow(o.owner->Client(), "Clock", new wl::Window(nullptr));
    clock->SetInitialPlacement(300, 200, 140, 85);
    clock->Create();
    wl::DialogTemplate box;
    box.rect = {20, 20, 100, 60};
    box.caption = "Greeting";
    auto greeting = std::make_unique<wl::Dialog>(nullptr, box, wl::BaseUnits{6, 13});
    greeting->Create();
    QWidget help;
    help.setWindowTitle("Help");
    help.setGeometry(250, 150, 200, 150);
    help.show();
    QWidget message(o.owner->Widget(), Qt::Dialog);
    message.setWindowModality(Qt::ApplicationModal);
    message.setGeometry(280, 180, 120, 60);
    message.show();
    Settle();
    clock->SetWindowPos(true, 0, 0, 0, 0, wl::SWP_NOMOVE | wl::SWP_NOSIZE | wl::SWP_NOACTIVATE);
    Settle();
    EXPECT_LT(StackPosition(*clock), StackPosition(*greeting));
    EXPECT_LT(StackPosition(*clock), StackPosition(help.internalWinId()));
    EXPECT_LT(StackPosition(*clock), StackPosition(message.internalWinId()));
    clock->SetWindowPos(true, 0, 0, 0, 0, wl::SWP_NOMOVE | wl::SWP_NOSIZE);
    Settle();
    EXPECT_GT(StackPosition(*clock), StackPosition(*greeting));
    EXPECT_GT(StackPosition(*clock), StackPosition(help.internalWinId()));
    EXPECT_LT(StackPosition(*clock), StackPosition(message.internalWinId()));
    message.hide();
}

TEST_F(X11Test, ABoxCanBelongToAnotherProgramsWindow) {
    ForeignWindow other("Another program");
    QWidget box(nullptr, Qt::Dialog);
    box.resize(100, 50);
    wl::MakeTransientFor(box, other.Id());
    box.show();
    Settle();
    auto* r = xcb_get_property_reply(
        Connection(), xcb_get_property(Connection(), 0, box.internalWinId(), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    ASSERT_TRUE(r && xcb_get_property_value_length(r) == 4);
    EXPECT_EQ(*static_cast<const std::uint32_t*>(xcb_get_property_value(r)), other.Id());
    free(r);
}

TEST_F(X11Test, AFrameStillBeingMappedStaysUnderWhatWasRaisedAfterIt) {
    Owned o;
    auto* late = new wl::FrameWindow(o.owner->Client(), "Late", new wl::Window(nullptr));
    late->SetInitialPlacement(100, 100, 200, 150);
    late->Create();  // shown and raised, its mapping under way
    o.first->SetWindowPos(true, 0, 0, 0, 0, wl::SWP_NOMOVE | wl::SWP_NOSIZE | wl::SWP_NOACTIVATE);
    // A window manager stacks the new window on top once it has mapped it.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(Connection(), late->Widget()->internalWinId(), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    Settle();
    EXPECT_LT(StackPosition(*late), StackPosition(*o.first));
}

TEST_F(X11Test, FramesWithoutAMaximiseBoxTellTheWindowManagerSo) {
    constexpr std::uint32_t kFunctionsFlag = 1, kFuncMaximize = 1 << 4, kDecorMaximize = 1 << 6;
    constexpr std::uint32_t kMinSizeFlag = 1 << 4, kMaxSizeFlag = 1 << 5;
    const struct {
        const char* what;
        unsigned removed;
        bool fixed;
        bool maximisable;
    } cases[] = {
        {"every box", 0, false, true},
        {"sizing border without maximise box", wl::WS_MAXIMIZEBOX, false, false},
        {"fixed size", wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wl::FrameWindow frame(nullptr, "Hints", new wl::Window(nullptr));
        frame.SetInitialPlacement(10, 10, 140, 85);
        frame.ModifyStyle(c.removed, 0);
        frame.Create();
        Settle();
        const xcb_window_t id = frame.Widget()->internalWinId();
        const xcb_atom_t motif = Atom("_MOTIF_WM_HINTS");
        auto* m = xcb_get_property_reply(Connection(), xcb_get_property(Connection(), 0, id, motif, motif, 0, 5), nullptr);
        ASSERT_TRUE(m && xcb_get_property_value_length(m) >= 12);
        const auto* mwm = static_cast<const std::uint32_t*>(xcb_get_property_value(m));
        EXPECT_TRUE(mwm[0] & kFunctionsFlag);
        EXPECT_EQ((mwm[1] & kFuncMaximize) != 0, c.maximisable);
        EXPECT_EQ((mwm[2] & kDecorMaximize) != 0, c.maximisable);
        free(m);
        auto* n = xcb_get_property_reply(
            Connection(), xcb_get_property(Connection(), 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
        ASSERT_TRUE(n && xcb_get_property_value_length(n) >= 72);
        const auto* size = static_cast<const std::uint32_t*>(xcb_get_property_value(n));
        // flags, x, y, w, h, min w, min h, max w, max h
        const bool fixed = (size[0] & kMinSizeFlag) && (size[0] & kMaxSizeFlag) && size[5] == size[7] && size[6] == size[8];
        EXPECT_EQ(fixed, c.fixed);
        free(n);
    }
}

}  // namespace
