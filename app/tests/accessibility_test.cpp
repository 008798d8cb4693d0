// What a screen reader is told, through Qt's accessibility interfaces as AT-SPI reads them:
// every window by its title, every bar button by its hint with its role and press action, every
// other part that takes the focus by its name, the greeting box's picture buttons by their
// captions, and the clock's time and date as text.

#include <functional>
#include <memory>
#include <vector>
#include <string>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/tests/running_desktop.h"
#include "app/velmora_app.h"
#include "desktop/desktop_commands.h"
#include "desktop/main_window.h"
#include "intro/intro_box.h"
#include "intro/intro_flight.h"
#include "intro/intro_state.h"
#include "notes/notes_commands.h"
#include "platform/control_bar.h"
#include "platform/frame.h"
#include "shared/program_values.h"
#include "platform/surface_widget.h"
#include "puzzle/puzzle_commands.h"
#include "tests/fake_services.h"
#include "world/world_commands.h"
#include "world/world_overlays.h"
#include "world/world_window.h"

namespace {

// Qt keeps the interface in its own cache, so the tests do not delete it. A null object gives
// null, which Named and NamedAs accept.
QAccessibleInterface* Accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The interface of the descendant of `from` with that name, searched through the accessible
// tree as a screen reader walks it.
QAccessibleInterface* Named(QAccessibleInterface* from, const std::string& name) {
    // Null is let through so that a window that did not open ends as a failed ASSERT_NE in the
    // test and not as a crash in the search.
    if (!from) return nullptr;
    // The starting part is tried before its children, depth first, so of several parts with the
    // same name the first in tree order is answered.
    if (from->text(QAccessible::Name).toStdString() == name) return from;
    for (int i = 0; i < from->childCount(); ++i)
        if (QAccessibleInterface* found = Named(from->child(i), name)) return found;
    return nullptr;
}

// Runs the whole desktop at a fixed moment and reads it through the accessibility tree. Windows
// are opened by command, and SettleEvents lets posted work finish before the result is looked at.
class Accessibility : public RunningDesktop {
protected:
    void SetUp() override {
        // Set before the base class's SetUp, so that what it starts already sees this moment. The
        // expected texts come from it: "Tuesday 1 December 1998" in the notes, "9:05" in the world
        // view, "9:05:07" in the clock.
        services.SetNow(1998, 12, 1, 9, 5, 7);
        RunningDesktop::SetUp();
    }
    // The window titled so is named by its title, and each of its bar buttons, reached through
    // the window's accessible tree, by its hint, with its role; a button that takes clicks can
    // be pressed.
    void ExpectWindowAndBarsNamed(const char* title, int barButtons, const char* barName = nullptr) {
        // A failed ASSERT leaves this helper but not the test that called it, so the remaining
        // windows are still checked; the trace tells which title failed.
        SCOPED_TRACE(title);
        QWidget* top = TopLevelTitled(title);
        ASSERT_NE(top, nullptr);
        QAccessibleInterface* window = Accessible(top);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->text(QAccessible::Name).toStdString(), title);
        EXPECT_EQ(window->role(), QAccessible::Window);
        // Counted because the loops below would pass without a word if a bar or a button were
        // missing. Separators are left out of the number.
        int buttons = 0;
        for (wl::ControlBar* bar : Bars(top)) {
            QAccessibleInterface* named = Accessible(bar->Widget());
            // `barName` may be null just for a window without bars, such as the clock: this
            // comparison would read through the null pointer.
            EXPECT_EQ(named->text(QAccessible::Name).toStdString(), barName);
            EXPECT_EQ(named->role(), QAccessible::ToolBar);
            for (const wl::ControlBar::Gadget& g : bar->Gadgets()) {
                if (g.kind == wl::GadgetKind::Separator) continue;
                ++buttons;
                const std::string hint = bar->TooltipOf(g.id);
                SCOPED_TRACE(hint);
                // An empty hint has to stop here, since a search for "" would find the first
                // nameless part and take it for the button.
                ASSERT_FALSE(hint.empty());
                QAccessibleInterface* b = Named(window, hint);
                ASSERT_NE(b, nullptr) << "no button of that name in the window's tree";
                // The name alone could belong to another button with the same hint, so the part
                // found must also stand for this gadget's own widget.
                EXPECT_EQ(b->object(), bar->Button(g.id));
                EXPECT_EQ(b->role(), g.kind == wl::GadgetKind::Exclusive ? QAccessible::RadioButton
                                                                          : QAccessible::PushButton);
                EXPECT_EQ(b->state().checkable, g.kind == wl::GadgetKind::Exclusive);
                EXPECT_TRUE(b->state().focusable);
                // A disabled button must not offer the press action, and an enabled one must. A
                // part with no action interface counts as not pressable.
                const bool pressable = b->actionInterface() &&
                                       b->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
                EXPECT_EQ(pressable, bar->Button(g.id)->isEnabled());
            }
        }
        EXPECT_EQ(buttons, barButtons);
    }
    // A bar is taken just at its own widget, so a child widget that leads back to the same bar
    // does not add it twice. The cast drops windows of other kinds.
    static QList<wl::ControlBar*> Bars(QWidget* top) {
        QList<wl::ControlBar*> bars;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (auto* bar = dynamic_cast<wl::ControlBar*>(wl::Window::FromWidget(w)); bar && bar->Widget() == w)
                bars.append(bar);
        return bars;
    }
};

// The numbers are the buttons of each window's bars without separators. The clock has no bar,
// hence 0 and no name.
TEST_F(Accessibility, EveryWindowGoesByItsTitleAndEveryBarButtonByItsHint) {
    ExpectWindowAndBarsNamed(kDesktopCaption, 13, "Desktop tool bar");
    const struct {
        int open;
        const char* title;
        int barButtons;
        const char* barName;
    } companions[] = {
        {CM_CALENDAR, kCalendarCaption, 5, "Calendar tool bar"}, {CM_NOTES, kNotesCaption, 14, "Notes tool bar"},
        {CM_WORLD, kWorldCaption, 11, "World Time View tool bar"}, {CM_PUZZLE, kPuzzleCaption, 12, "Puzzle tool bar"},
        {CM_CLOCK, kClockCaption, 0, nullptr},
    };
    // All five are opened before the first is checked, so each title has to find its own window
    // while the others stand open.
    for (const auto& c : companions) Command(c.open);
    for (const auto& c : companions) ExpectWindowAndBarsNamed(c.title, c.barButtons, c.barName);
}

// Presses through the action interface, as a reader would, with no mouse or key. The first half
// checks that the command ran, the second that the pressed state reaches the reader.
TEST_F(Accessibility, PressingABarButtonRunsItsCommandAndAnExclusiveOneTellsItIsDown) {
    QAccessibleInterface* desk = Accessible(TopLevelTitled(kDesktopCaption));
    QAccessibleInterface* clock = Named(desk, "Bring up the little Clock");
    ASSERT_NE(clock, nullptr);
    clock->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    SettleEvents();
    EXPECT_NE(TopLevelTitled(kClockCaption), nullptr);

    Command(CM_WORLD);
    QAccessibleInterface* world = Accessible(TopLevelTitled(kWorldCaption));
    QAccessibleInterface* show = Named(world, "Show Cities");
    QAccessibleInterface* hide = Named(world, "Hide Cities");
    ASSERT_NE(show, nullptr);
    ASSERT_NE(hide, nullptr);
    // The two buttons form an exclusive pair. The same interfaces are asked again after the press,
    // so their state has to be read afresh and not remembered from the first query.
    EXPECT_FALSE(show->state().checked);
    show->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    SettleEvents();
    EXPECT_TRUE(show->state().checked);
    EXPECT_FALSE(hide->state().checked);
}

// If the press ran the box directly, the reader's call would hang until the user closed it. The
// box list must therefore be empty right after doAction and hold one entry once the events have
// run.
TEST_F(Accessibility, APressThatOpensAModalBoxReturnsBeforeTheBoxShows) {
    Command(CM_CALENDAR);
    QAccessibleInterface* info = Named(Accessible(TopLevelTitled(kCalendarCaption)), "More information");
    ASSERT_NE(info, nullptr);
    info->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(services.boxes.empty()) << "the reader waited for the box";
    SettleEvents();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].caption, "Calendar");
}

// The named part of the window's tree whose role is `role`.
QAccessibleInterface* NamedAs(QAccessibleInterface* from, QAccessible::Role role, const std::string& name) {
    // Walks as Named does, but a part with the right name and another role is passed over and its
    // children are still searched.
    if (!from) return nullptr;
    if (from->role() == role && from->text(QAccessible::Name).toStdString() == name) return from;
    for (int i = 0; i < from->childCount(); ++i)
        if (QAccessibleInterface* found = NamedAs(from->child(i), role, name)) return found;
    return nullptr;
}

TEST_F(Accessibility, TheCalendarIsATableForEachMonthShownWithTheCursorsDayFocused) {
    // Today moves to 10 March 1998 before the calendar opens, while the desktop was started on 1
    // December 1998. That is why the cursor is looked for in March and the sample notes in
    // December.
    services.SetNow(1998, 3, 10);
    QAccessibleInterface* window = Accessible(OpenActive(CM_CALENDAR, kCalendarCaption));
    // January 1998 and March 1999 are the first and the last of the fifteen months; April 1999
    // would be the sixteenth. March 1998 being found here is also what lets the lines below use
    // its table without another check.
    for (const char* month : {"January 1998", "March 1998", "December 1998", "March 1999"})
        ASSERT_NE(NamedAs(window, QAccessible::Table, month), nullptr) << month;
    EXPECT_EQ(NamedAs(window, QAccessible::Table, "April 1999"), nullptr) << "only the fifteen months shown";
    QAccessibleTableInterface* march = NamedAs(window, QAccessible::Table, "March 1998")->tableInterface();
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->columnCount(), 7);
    EXPECT_EQ(march->rowCount(), 5);  // from Sunday the 1st to Tuesday the 31st
    // 1 March 1998 is a Sunday, so row r and column c hold day 7 * r + c + 1: row 1, column 2 is
    // the 10th, and row 0, column 1 the 2nd.
    QAccessibleInterface* tenth = march->cellAt(1, 2);
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(tenth->role(), QAccessible::Cell);
    EXPECT_EQ(tenth->text(QAccessible::Name).toStdString(), "Tuesday 10 March 1998");
    EXPECT_EQ(march->cellAt(0, 1)->text(QAccessible::Name).toStdString(), "Monday 2 March 1998");
    // The sample notes start on the day the desktop first ran, red, then blue the next day.
    QAccessibleTableInterface* december = NamedAs(window, QAccessible::Table, "December 1998")->tableInterface();
    // 1 December 1998 is a Tuesday, so columns 0 and 1 of the first row are blank. Those cells
    // exist, with an empty name.
    EXPECT_EQ(december->cellAt(0, 1)->text(QAccessible::Name).toStdString(), "") << "before the 1st";
    EXPECT_EQ(december->cellAt(0, 2)->text(QAccessible::Name).toStdString(), "Tuesday 1 December 1998, red flag");
    EXPECT_EQ(december->cellAt(0, 3)->text(QAccessible::Name).toStdString(), "Wednesday 2 December 1998, blue flag");
    EXPECT_TRUE(tenth->state().focused) << "the cursor starts on today";
    EXPECT_EQ(tenth->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(tenth->tableCellInterface()->columnIndex(), 2);

    // The cursor's cell follows the keys, and the month opened in detail is a table of its own.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Return}) KeyToFocus(key);
    // Right moved the cursor from the 10th to the 11th, which is row 1, column 3, and Return
    // opened the month.
    QAccessibleInterface* detail = NamedAs(window, QAccessible::Table, "March 1998 in detail");
    ASSERT_NE(detail, nullptr);
    QAccessibleInterface* focused = detail->tableInterface()->cellAt(1, 3);
    EXPECT_TRUE(focused->state().focused);
    // One cell at a time may claim the focus: the same day in the small month gives it up to the
    // detail table.
    EXPECT_FALSE(march->cellAt(1, 3)->state().focused);
    // Compared by pointer, so focusChild and cellAt have to answer the same interface for one
    // cell.
    EXPECT_EQ(Accessible(QApplication::focusWidget())->focusChild(), focused);
}

// A reader hears the part that takes the focus by its name: a nameless one leaves it saying
// nothing of where the keys are.
TEST_F(Accessibility, EveryPartThatTakesTheFocusGoesByANameAndEachViewByWhatItShows) {
    const struct {
        int open;
        const char* title;
        const char* view;  // none for a window whose only content is its editor
        QAccessible::Role role;
    } windows[] = {
        {CM_CALENDAR, kCalendarCaption, "Months", QAccessible::Pane},
        {CM_PUZZLE, kPuzzleCaption, "Puzzle board", QAccessible::Pane},
        {CM_WORLD, kWorldCaption, "World map", QAccessible::Graphic},
        {CM_NOTES, kNotesCaption, nullptr, QAccessible::NoRole},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.title);
        Command(w.open);
        QWidget* top = TopLevelTitled(w.title);
        ASSERT_NE(top, nullptr);
        int views = 0;
        for (QWidget* part : top->findChildren<QWidget*>()) {
            // Parts that Tab does not reach are skipped; the others need a name, whatever they
            // are.
            if (!(part->focusPolicy() & Qt::TabFocus)) continue;
            QAccessibleInterface* i = Accessible(part);
            ASSERT_NE(i, nullptr);
            const std::string name = i->text(QAccessible::Name).toStdString();
            EXPECT_FALSE(name.empty()) << part->metaObject()->className() << " without a name";
            if (!w.view || name != w.view) continue;
            ++views;
            EXPECT_EQ(i->role(), w.role);
            EXPECT_TRUE(i->state().focusable);
        }
        // Exactly one part may carry the view's name, so a missing view and a doubled one both
        // fail. For the notes book no view is looked for and the count stays 0.
        EXPECT_EQ(views, w.view ? 1 : 0);
    }
}

// Checks the names before and after the day and its flag change, then the key told for a choice of
// buttons.
TEST_F(Accessibility, TheNotesBookTellsItsDayItsFlagItsNoteAndTheKeysOfItsButtons) {
    Command(CM_NOTES);
    QWidget* top = TopLevelTitled(kNotesCaption);
    ASSERT_NE(top, nullptr);
    QAccessibleInterface* notes = Accessible(top);
    // Gathers the names of all parts with one role in tree order. Comparing the whole list, not
    // searching it, also shows a second editor or a stray text.
    auto role = [&](QAccessible::Role r) {
        std::vector<std::string> names;
        // A std::function, because the walk calls itself by name and a plain `auto` lambda cannot.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
            if (!i) return;
            if (i->role() == r) names.push_back(i->text(QAccessible::Name).toStdString());
            for (int c = 0; c < i->childCount(); ++c) walk(i->child(c));
        };
        walk(notes);
        return names;
    };
    // Today, 1 December 1998, has a red sample note; the 2nd a blue one.
    EXPECT_EQ(role(QAccessible::EditableText), std::vector<std::string>{"Note for Tuesday 1 December 1998"});
    EXPECT_EQ(role(QAccessible::StaticText), std::vector<std::string>{"Notes For: Tuesday 1 December 1998, red flag"});
    QAccessibleInterface* editor = Named(notes, "Note for Tuesday 1 December 1998");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->state().focusable);
    auto* frame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(top));
    ASSERT_NE(frame, nullptr);
    // The day has to move first: the flag goes to the day shown, so the 2nd turns from blue to
    // green. In the other order the 1st would be recoloured and the 2nd stay blue.
    frame->RouteCommand(CM_FORWARD_DAY);
    frame->RouteCommand(CM_FLAG_GREEN);
    SettleEvents();
    EXPECT_EQ(role(QAccessible::EditableText), std::vector<std::string>{"Note for Wednesday 2 December 1998"});
    EXPECT_EQ(role(QAccessible::StaticText), std::vector<std::string>{"Notes For: Wednesday 2 December 1998, green flag"});
    // Each button with a key tells it beside its press action.
    const struct {
        const char* hint;
        const char* key;
    } keys[] = {
        {"Save this days note and flag.", "Ctrl+S"}, {"Shut Down this window.", "Ctrl+W"},
        {"Set flag for the day to Blue.", "Ctrl+2"}, {"Move back a day.", "Ctrl+PgUp"},
        {"Move forward a Month.", "Ctrl+Shift+PgDown"}, {"Remove this note and flag.", "Ctrl+Del"},
        {"Cut selected text.", ""},
    };
    for (const auto& k : keys) {
        QAccessibleInterface* b = Named(notes, k.hint);
        ASSERT_NE(b, nullptr) << k.hint;
        // The bindings are joined, so a second key on a button would show up as a mismatch. For
        // "Cut selected text." the empty string asks that no key be told.
        const QStringList bound = b->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(bound.join(" ").toStdString(), k.key) << k.hint;
    }
}

// Starts on the unshuffled board of 4 by 4, then goes on to the 8 by 8 one and moves the cursor by
// key.
TEST_F(Accessibility, ThePuzzleIsATableOfPiecesNamedByTheirPlacesAndWhetherTheyAreHome) {
    QWidget* top = OpenActive(CM_PUZZLE, kPuzzleCaption);
    QAccessibleInterface* pieces = NamedAs(Accessible(top), QAccessible::Table, "Puzzle pieces");
    ASSERT_NE(pieces, nullptr);
    QAccessibleTableInterface* table = pieces->tableInterface();
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 4);
    // Table indexes count from 0 and the spoken places from 1, so cell (1, 2) is "row 2, column
    // 3".
    EXPECT_EQ(table->cellAt(1, 2)->text(QAccessible::Name).toStdString(), "row 2, column 3, in place");
    EXPECT_TRUE(table->cellAt(0, 0)->state().focused);

    for (int command : {CM_EASY, CM_HARD}) {
        wl::FrameOf(*wl::Window::FromWidget(QApplication::focusWidget()))->RouteCommand(command);
        SettleEvents();
    }
    // The table interface taken before the change is used again, so its size has to follow the
    // board.
    EXPECT_EQ(table->rowCount(), 8);
    int home = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const std::string name = table->cellAt(r, c)->text(QAccessible::Name).toStdString();
            const std::string place = "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ", ";
            // A match at position 0 means the name starts with the cell's place, whether or not
            // the piece is home; only the ending tells that.
            EXPECT_EQ(name.rfind(place, 0), 0u) << name;
            home += name == place + "in place";
        }
    // The shuffle is not fixed, so the test asks just that fewer than the 64 pieces are home, not
    // which ones.
    EXPECT_LT(home, 64) << "a shuffled board has pieces away from home";
    // The cursor stood on the first cell, so one step down has to give row 1, column 0.
    KeyToFocus(Qt::Key_Down);
    EXPECT_EQ(Accessible(QApplication::focusWidget())->focusChild(), table->cellAt(1, 0));
}

TEST_F(Accessibility, TheWorldViewTellsItsHomeTimeAndPromptAsTextAndItsCitiesAsAList) {
    Command(CM_WORLD);
    QWidget* top = TopLevelTitled(kWorldCaption);
    auto* world = dynamic_cast<TWorldWin*>(wl::Window::FromWidget(top->findChild<wl::SurfaceWidget*>()));
    ASSERT_NE(world, nullptr);
    QAccessibleInterface* view = Accessible(world->Widget());
    // Looks at the view's direct children and gathers them anew at each call, because the prompt
    // comes and goes.
    auto texts = [&] {
        std::vector<std::string> found;
        for (int i = 0; i < view->childCount(); ++i)
            if (view->child(i)->role() == QAccessible::StaticText)
                found.push_back(view->child(i)->text(QAccessible::Name).toStdString());
        return found;
    };
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0], "Home time: 9:05");
    // Asking for home adds the prompt as a second text, after the home time, and it stays until
    // the map is clicked.
    wl::FrameOf(*world)->RouteCommand(CM_SET_HOME);
    SettleEvents();
    EXPECT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts().back(), "Click on the screen where HOME is for the current Time");
    // The release of the button is sent straight to the view, as the click that picks the home
    // place.
    world->Dispatch([] {
        wl::Message up;
        up.kind = wl::Msg::LButtonUp;
        up.point = {200, 100};
        return up;
    }());
    EXPECT_EQ(texts().size(), 1u) << "the prompt goes with the click";

    EXPECT_EQ(NamedAs(view, QAccessible::List, "Cities"), nullptr);
    wl::FrameOf(*world)->RouteCommand(CM_SHOW_CITIES);
    SettleEvents();
    QAccessibleInterface* cities = NamedAs(view, QAccessible::List, "Cities");
    ASSERT_NE(cities, nullptr);
    // One item for each label, in the order of kCityLabels; the list is in the tree just while the
    // cities are shown.
    ASSERT_EQ(cities->childCount(), static_cast<int>(std::size(kCityLabels)));
    EXPECT_EQ(cities->child(0)->text(QAccessible::Name).toStdString(), kCityLabels[0].name);
    EXPECT_EQ(cities->child(0)->role(), QAccessible::ListItem);
    wl::FrameOf(*world)->RouteCommand(CM_HIDE_CITIES);
    SettleEvents();
    EXPECT_EQ(NamedAs(view, QAccessible::List, "Cities"), nullptr);
}

// The hour has no leading zero but the day of the month has: "9:05:07", "Dec 01".
TEST_F(Accessibility, TheClockTellsItsTimeAndDateAsText) {
    Command(CM_CLOCK);
    QAccessibleInterface* clock = Named(Accessible(TopLevelTitled(kClockCaption)), "9:05:07 Tue Dec 01 1998");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->role(), QAccessible::StaticText);
    // Moving the time alone does not send a tick, so the timer message is dispatched to the
    // desktop by hand. The interface found earlier must then tell the new time.
    services.SetNow(1999, 1, 2, 10, 0, 0);
    wl::Message tick;
    tick.kind = wl::Msg::Timer;
    tick.id = kClockTickTimer;
    app->Desktop()->Dispatch(tick);
    EXPECT_EQ(clock->text(QAccessible::Name).toStdString(), "10:00:00 Sat Jan 02 1999");
}

// The buttons are pictures, so their captions reach a reader through the names alone. They have to
// be there, and focusable, before the figures have landed.
TEST_F(Accessibility, TheGreetingBoxsPictureButtonsGoByTheirCaptionsAndExitCanBePressed) {
    Command(CM_ABOUT);
    QAccessibleInterface* box = Accessible(TopLevelTitled("VELMORA SOFTWARE"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(QAccessible::Name).toStdString(), "VELMORA SOFTWARE");
    EXPECT_EQ(box->role(), QAccessible::Dialog);
    for (const char* caption : {"RUN", "EXIT"}) {
        QAccessibleInterface* b = Named(box, caption);
        ASSERT_NE(b, nullptr) << caption;
        EXPECT_EQ(b->role(), QAccessible::PushButton) << caption;
        EXPECT_TRUE(b->state().focusable) << caption;
    }
    // The box takes no input while its figures fly in.
    wl::Window* boxWindow = wl::Window::FromWidget(TopLevelTitled("VELMORA SOFTWARE"));
    wl::Message tick;
    tick.kind = wl::Msg::Timer;
    tick.id = kIntroTimer;
    // Ticks by hand until the box is shown. The bound on the steps turns a flight that does not
    // end into a failed ASSERT and not an endless loop.
    for (int i = 0; i < intro::kFlightSteps && intro::Intro().introStage != intro::kIntroShown; ++i)
        boxWindow->Dispatch(tick);
    ASSERT_EQ(intro::Intro().introStage, intro::kIntroShown);
    // Closing also waits for the events to run, so the window is looked for after SettleEvents.
    Named(box, "EXIT")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    SettleEvents();
    EXPECT_EQ(TopLevelTitled("VELMORA SOFTWARE"), nullptr);
}

}  // namespace
