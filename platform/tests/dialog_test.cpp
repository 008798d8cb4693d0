// Dialogs from templates in dialog units and their owner-drawn buttons: where the box and its
// controls go, which drawing request a button gets when, where its click goes, the Escape key
// and the close box, input switched off, and drawing that reaches the screen at once.

#include <algorithm>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/owner_draw_button.h"
#include "tests/fake_services.h"

namespace {

// Buttons, commands and timers all write to this one list, so a test can check the order of events
// between them as well as their number.
std::vector<std::string> journal;

// Fixed here instead of measured from a font, so that the pixel positions expected below hold
// whatever fonts are installed.
constexpr wl::BaseUnits kBase{6, 13};
constexpr wl::Color kGrey = wl::Rgb(192, 192, 192);

// The default style places the box from the screen's corner and gives it a fixed frame; a test
// passes a style without those two flags to see the difference.
wl::DialogTemplate TwoButtons(unsigned style = wl::WS_POPUP | wl::WS_CAPTION | wl::WS_VISIBLE | wl::DS_MODALFRAME |
                                               wl::DS_ABSALIGN) {
    return {{12, 48, 376, 225}, "Two buttons", style,
            {{1601, {262, 159, 84, 52}, wl::BS_OWNERDRAW, "Go"}, {1602, {23, 159, 84, 52}, wl::BS_OWNERDRAW, "Stop"}}};
}

// Makes one line of a request, for example "1601 select selected focused" for a press on the
// button that has the focus. A release reads the same without "selected".
std::string Describe(const wl::DrawItem& item) {
    std::string s = std::to_string(item.controlId);
    s += item.action == wl::ODA_DRAWENTIRE ? " entire" : item.action == wl::ODA_SELECT ? " select" : " focus";
    if (item.state & wl::ODS_SELECTED) s += " selected";
    if (item.state & wl::ODS_FOCUS) s += " focused";
    return s;
}

// Notes every request and paints the control in a colour of its own for it.
class RecordingButton : public wl::OwnerDrawButton {
public:
    using wl::OwnerDrawButton::OwnerDrawButton;
    void ODADrawEntire(wl::DrawItem& item) override { Note(item, wl::Rgb(0, 0, 255)); }
    // Press and release both arrive as a select request, and only the state tells them apart: red
    // for pressed, green for let go. Tests read a pixel of the surface to see which request
    // painted last.
    void ODASelect(wl::DrawItem& item) override {
        Note(item, item.state & wl::ODS_SELECTED ? wl::Rgb(255, 0, 0) : wl::Rgb(0, 255, 0));
    }
    void ODAFocus(wl::DrawItem& item) override { Note(item, wl::Rgb(255, 255, 0)); }
    wl::Rect lastItem;

private:
    void Note(wl::DrawItem& item, wl::Color c) {
        journal.push_back(Describe(item));
        lastItem = item.item;
        item.dc.FillRect(item.item, wl::Brush{c});
    }
};

class TwoButtonBox : public wl::Dialog {
public:
    explicit TwoButtonBox(wl::Window* parent, wl::DialogTemplate t = TwoButtons())
        : wl::Dialog(parent, std::move(t), kBase), run(new RecordingButton(this, 1601)),
          exit(new RecordingButton(this, 1602)) {}
    // The table is built once and shared by all boxes of this class. It is chained to the base
    // dialog's table, so messages not listed here can still find their handlers there.
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<TwoButtonBox> table(wl::Dialog::Responses(), {
            wl::OnCommand(1601, &TwoButtonBox::CmRun),
            wl::OnTimer(&TwoButtonBox::EvTimer),
        });
        return &table;
    }
    void SetupWindow() override { SetBackground(kGrey); }
    // Notes the call and then lets the base class end the box. The entry is how tests see that a
    // way of closing went through here.
    void CmCancel() override {
        journal.push_back("cancel");
        wl::Dialog::CmCancel();
    }
    void CmRun() { journal.push_back("run"); }
    void EvTimer(int id) { journal.push_back("timer " + std::to_string(id)); }
    RecordingButton* run;
    RecordingButton* exit;
};

// Qt tells apart the button that caused an event and the buttons held after it. A press thus names
// the left button in both, a move only as held, a release only as the cause. The event is handled
// before sendEvent returns, so the journal can be checked straight after.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
void Press(QWidget* w, QPoint at) { Send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
void MoveHeld(QWidget* w, QPoint at) { Send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
void Release(QWidget* w, QPoint at) { Send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
void Key(QWidget* w, QEvent::Type type, int key) {
    QKeyEvent e(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    // Events still waiting are handled while the fake services exist; the fixture's members are
    // destroyed only after this.
    void TearDown() override { SettleEvents(); }
    FakeServices services;
};

TEST_F(DialogTest, TemplateInDialogUnitsBecomesPixelsOfTheFontsBaseUnits) {
    struct Case {
        int units;
        int across, down;
    };
    // A unit is a quarter of 6 pixels across and an eighth of 13 down; halves round up.
    const Case cases[] = {{0, 0, 0}, {1, 2, 2}, {2, 3, 3}, {52, 78, 85}, {84, 126, 137}, {225, 338, 366}};
    for (const Case& c : cases) {
        EXPECT_EQ(wl::DialogUnitsToPixelsX(c.units, kBase), c.across) << c.units;
        EXPECT_EQ(wl::DialogUnitsToPixelsY(c.units, kBase), c.down) << c.units;
    }

    // Absolute alignment: the client area from the screen's corner; controls inside it.
    TwoButtonBox box(nullptr);
    box.Create();
    EXPECT_EQ(box.Title(), "Two buttons");
    const QRect g = box.Widget()->geometry();
    // From the template's 12, 48, 376, 225: 12 * 6 / 4 = 18, 48 * 13 / 8 = 78, 376 * 6 / 4 = 564,
    // and 225 * 13 / 8 = 365.6, rounded to 366.
    EXPECT_EQ(wl::Rect::FromXYWH(g.x(), g.y(), g.width(), g.height()), wl::Rect::FromXYWH(18, 78, 564, 366));
    EXPECT_EQ(box.run->Placement(), wl::Rect::FromXYWH(393, 258, 126, 85));
    // The left edge, 23 units, is 34.5 pixels and rounds up to 35; the top, 159 units, is 258.4
    // and rounds down to 258.
    EXPECT_EQ(box.exit->Placement(), wl::Rect::FromXYWH(35, 258, 126, 85));
    EXPECT_EQ(box.Widget()->minimumSize(), box.Widget()->maximumSize());  // a fixed frame

    // Without it, from the owner's client area.
    auto* client = new wl::Window(nullptr);
    wl::FrameWindow owner(nullptr, "Owner", client);
    owner.SetInitialPlacement(100, 50, 300, 200);
    owner.Create();
    // The owner must have settled in its place before its client origin is read, as the box's
    // expected position is reckoned from it.
    SettleEvents();
    const wl::Point origin = client->ClientToScreen({0, 0});
    auto* relative = new TwoButtonBox(client, TwoButtons(wl::WS_POPUP | wl::WS_CAPTION | wl::WS_VISIBLE));
    relative->Create();
    EXPECT_EQ(relative->Widget()->geometry().topLeft(), QPoint(origin.x + 18, origin.y + 78));
    // The style for this box also leaves out the modal frame, so its size is not pinned.
    EXPECT_NE(relative->Widget()->minimumSize(), relative->Widget()->maximumSize());
}

TEST_F(DialogTest, ButtonsAreAskedToDrawWholeOnFirstDisplayThenOnPressReleaseAndFocus) {
    TwoButtonBox box(nullptr);
    box.Create();
    // A timer message finds the box and its buttons painted.
    wl::Message tick;
    tick.kind = wl::Msg::Timer;
    tick.id = 9;
    // No event loop runs between Create and this call, yet both buttons must have drawn before the
    // timer's entry: painting still due is done before the handler runs.
    box.Dispatch(tick);
    ASSERT_EQ(journal, (std::vector<std::string>{"1601 entire", "1602 entire", "timer 9"}));
    // The rectangle in a request is in the button's own coordinates, starting at 0, 0, and not its
    // place in the box.
    EXPECT_EQ(box.run->lastItem, (wl::Rect{0, 0, 126, 85}));
    EXPECT_EQ(box.run->Surface().pixel(60, 40), qRgb(0, 0, 255));
    box.Widget()->activateWindow();
    // Puts the focus on the other button, so that the click below has to move it; what this draws
    // is cleared from the journal.
    box.exit->SetFocus();
    SettleEvents();
    journal.clear();

    // A click: the focus comes first, then the press and the release, then the command.
    QWidget* run = box.run->Widget();
    Press(run, {60, 40});
    // The press causes a focus request, painted yellow, and then a select request. Red here shows
    // that the select came last.
    EXPECT_EQ(box.run->Surface().pixel(60, 40), qRgb(255, 0, 0));
    Release(run, {60, 40});
    EXPECT_EQ(box.run->Surface().pixel(60, 40), qRgb(0, 255, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"1602 focus", "1601 focus focused", "1601 select selected focused",
                                                 "1601 select focused", "run"}));
    journal.clear();

    // Dragged off before the release: the button pops up and sends nothing.
    Press(run, {60, 40});
    // The button is 126 pixels wide, so x = 200 is outside. The first move off it draws it
    // released; the second, still outside, must draw nothing more. There are no focus entries, as
    // this button already has the focus.
    MoveHeld(run, {200, 40});
    MoveHeld(run, {210, 40});
    Release(run, {200, 40});
    EXPECT_EQ(journal, (std::vector<std::string>{"1601 select selected focused", "1601 select focused"}));
    journal.clear();

    // The focus moving on: one focus request for each button, and the space bar clicks.
    box.exit->SetFocus();
    // The button losing the focus is asked first, then the one gaining it, and both before
    // SetFocus returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"1601 focus", "1602 focus focused"}));
    journal.clear();
    box.run->SetFocus();
    Key(run, QEvent::KeyPress, Qt::Key_Space);
    Key(run, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(journal, (std::vector<std::string>{"1602 focus", "1601 focus focused", "1601 select selected focused",
                                                 "1601 select focused", "run"}));
    journal.clear();

    // Invalidated, the button is asked for the whole control again, its state with it.
    box.run->Invalidate();
    // Paints at once, without waiting for the event loop. The request carries the focus state set
    // earlier, so a whole redraw can show it.
    box.run->UpdateWindow();
    EXPECT_EQ(journal, (std::vector<std::string>{"1601 entire focused"}));
}

TEST_F(DialogTest, EscapeAndTheCloseBoxBothEndTheBoxThroughCmCancel) {
    auto* owner = new wl::Window(nullptr);
    owner->Create();
    struct Way {
        const char* name;
        void (*end)(TwoButtonBox&);
    };
    const Way ways[] = {
        {"Escape on a button", [](TwoButtonBox& b) { Key(b.run->Widget(), QEvent::KeyPress, Qt::Key_Escape); }},
        {"Escape on the box", [](TwoButtonBox& b) { Key(b.Widget(), QEvent::KeyPress, Qt::Key_Escape); }},
        {"close box", [](TwoButtonBox& b) { b.Widget()->close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        journal.clear();
        auto* box = new TwoButtonBox(owner);
        box->Create();
        // Kept because the box will have been deleted by the time of the last check: the pointer
        // may not be used then, but the handle can still be looked up.
        const wl::WindowHandle h = box->Handle();
        way.end(*box);
        SettleEvents();
        // Exactly one entry: a way of closing that reached CmCancel twice would fail here. Drawing
        // requests may come before it, but nothing may follow it.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "cancel"), 1);
        EXPECT_FALSE(journal.empty() || journal.back() != "cancel");
        // An owned box that has ended is deleted.
        EXPECT_EQ(wl::Window::FromHandle(h), nullptr);
    }
    delete owner;
}

TEST_F(DialogTest, InputThatComesWhileItIsHeldIsHandledInOrderOnceItIsLetGo) {
    const struct {
        const char* what;
        void (*input)(TwoButtonBox&);
        std::vector<std::string> then;
        bool ends;
    } cases[] = {
        {"a click", [](TwoButtonBox& b) {
             Press(b.run->Widget(), {60, 40});
             Release(b.run->Widget(), {60, 40});
         }, {"run"}, false},
        {"Escape", [](TwoButtonBox& b) { Key(b.run->Widget(), QEvent::KeyPress, Qt::Key_Escape); }, {"cancel"}, true},
        {"the close box", [](TwoButtonBox& b) { b.Widget()->close(); }, {"cancel"}, true},
        {"a click, then Escape", [](TwoButtonBox& b) {
             // The click goes to the button and the key to the box itself, so the order must hold
             // across different widgets.
             Press(b.run->Widget(), {60, 40});
             Release(b.run->Widget(), {60, 40});
             Key(b.Widget(), QEvent::KeyPress, Qt::Key_Escape);
         }, {"run", "cancel"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TwoButtonBox box(nullptr);
        box.Create();
        // Gets the first drawing done now, so that the clear below removes its entries and
        // anything noted later comes from the input.
        box.UpdateWindow();
        box.HoldInput(true);
        SettleEvents();
        journal.clear();
        c.input(box);
        SettleEvents();
        // While input is held, not even a drawing request may appear: the button must not look
        // pressed.
        EXPECT_TRUE(journal.empty());
        EXPECT_TRUE(box.IsCreated());
        // The held input has to be handled before this call returns, since no events are settled
        // before the journal is read.
        box.HoldInput(false);
        std::vector<std::string> commands;
        // A click let through also causes focus and select requests. Only the commands matter
        // here, so the rest is left out.
        for (const std::string& j : journal)
            if (j == "run" || j == "cancel") commands.push_back(j);
        EXPECT_EQ(commands, c.then);
        // A box without an owner lives on the stack here and outlasts its window, so it can still
        // be asked whether it ended.
        EXPECT_EQ(box.IsCreated(), !c.ends);
    }
}

// Counts the paint events of a widget and notes their rectangles.
class PaintWatcher : public QObject {
public:
    // The type is checked before the cast, as only a paint event has this rectangle. Returning
    // false lets the widget handle the event as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
    std::vector<QRect> rects;
};

TEST_F(DialogTest, DirectDrawingReachesTheScreenAtOnceAndOnlyWhereItDrew) {
    TwoButtonBox box(nullptr);
    box.Create();
    SettleEvents();
    PaintWatcher watcher;
    box.Widget()->installEventFilter(&watcher);
    {
        // The inner scope ends this context before the check, showing that neither drawing nor
        // letting go of it paints at once. The paint comes with the settling below and is cleared,
        // so it cannot be mistaken for the direct one.
        wl::ClientDC later(box);
        later.FillRect(wl::Rect::FromXYWH(5, 5, 10, 10), wl::Brush{wl::Rgb(0, 0, 0)});
    }
    EXPECT_TRUE(watcher.rects.empty());
    SettleEvents();
    watcher.rects.clear();
    wl::DirectClientDC now(box);
    now.FillRect(wl::Rect::FromXYWH(40, 30, 26, 26), wl::Brush{wl::Rgb(255, 0, 0)});
    // Checked while the direct context is still alive and before any events are settled: one
    // paint, of just the 26 by 26 pixels filled.
    EXPECT_EQ(watcher.rects, (std::vector<QRect>{QRect(40, 30, 26, 26)}));
    box.Widget()->removeEventFilter(&watcher);
}

}  // namespace
