// What the greeting box's picture buttons draw.

#include "intro/intro_buttons.h"

#include <gtest/gtest.h>

namespace {

using namespace intro;

// The values are stage, drawing flag and tick count. The flag is 0 in both states, so PictureFor
// gets past its first check and the stage decides.
constexpr IntroState kPending{kIntroPending, 0, 0};
constexpr IntroState kShown{kIntroShown, 0, 5};

// One row of the table: the request, the item and the intro state go into PictureFor, and picture
// is the expected answer, with nullopt for drawing nothing.
struct Case {
    const char* what;
    DrawRequest request;
    DrawItem item;
    IntroState intro;
    std::optional<ButtonPicture> picture;
};

constexpr DrawItem Whole(int control, bool focused) { return {control, ItemAction::DrawEntire, false, focused}; }
// Press and Release both keep the focus and differ only in selected. A released RUN or EXIT must
// therefore give its unpressed picture although it is focused, which shows that select requests go
// by the pressed state and not by the focus.
constexpr DrawItem Press(int control) { return {control, ItemAction::Select, true, true}; }
constexpr DrawItem Release(int control) { return {control, ItemAction::Select, false, true}; }

TEST(IntroButtons, EachButtonDrawsItsPictureForWholeRedrawsPressesAndReleases) {
    const Case cases[] = {
        {"RUN whole, intro pending", DrawRequest::DrawEntire, Whole(IDC_RUN, false), kPending, kRunPark},
        {"RUN whole, focused, intro pending", DrawRequest::DrawEntire, Whole(IDC_RUN, true), kPending, kRunPark},
        {"RUN whole, focused, intro shown", DrawRequest::DrawEntire, Whole(IDC_RUN, true), kShown, kRunDrive},
        {"RUN whole, intro shown", DrawRequest::DrawEntire, Whole(IDC_RUN, false), kShown, kRunPark},
        {"EXIT whole, focused", DrawRequest::DrawEntire, Whole(IDC_EXIT, true), kPending, kExitOpen},
        {"EXIT whole", DrawRequest::DrawEntire, Whole(IDC_EXIT, false), kShown, kExitClosed},
        {"RUN pressed, intro pending", DrawRequest::Select, Press(IDC_RUN), kPending, kNextPressed},
        {"RUN released, intro pending", DrawRequest::Select, Release(IDC_RUN), kPending, kNext},
        {"RUN pressed, intro shown", DrawRequest::Select, Press(IDC_RUN), kShown, kRunDrive},
        {"RUN released, intro shown", DrawRequest::Select, Release(IDC_RUN), kShown, kRunPark},
        {"EXIT pressed, intro pending", DrawRequest::Select, Press(IDC_EXIT), kPending, kExitOpen},
        {"EXIT released, intro pending", DrawRequest::Select, Release(IDC_EXIT), kPending, kExitClosed},
        {"EXIT pressed, intro shown", DrawRequest::Select, Press(IDC_EXIT), kShown, kExitOpen},
        {"EXIT released, intro shown", DrawRequest::Select, Release(IDC_EXIT), kShown, kExitClosed},
        // A whole redraw that reaches the select request draws nothing there.
        {"RUN whole, sent as select", DrawRequest::Select, Whole(IDC_RUN, true), kShown, std::nullopt},
        {"another control", DrawRequest::DrawEntire, Whole(1, false), kShown, std::nullopt},
    };
    // The row's text is added to a failure message, since all rows share this one expectation.
    for (const Case& c : cases) EXPECT_EQ(PictureFor(c.request, c.item, c.intro), c.picture) << c.what;
}

TEST(IntroButtons, DrawNothingWhileTheBoxIsDrawingNorWhenTheFocusMoves) {
    for (int control : {IDC_RUN, IDC_EXIT})
        for (const IntroState& stage : {kPending, kShown}) {
            // Works on a copy so that stage keeps its drawing flag at 0 for the focus checks
            // further down.
            IntroState drawing = stage;
            drawing.introDrawing = 1;
            SCOPED_TRACE(testing::Message() << control << " stage " << stage.introStage);
            // These items would each get a picture from at least one of the two requests if the
            // flag were 0, so the empty answers come from the flag.
            for (const DrawItem& item : {Whole(control, true), Whole(control, false), Press(control), Release(control)}) {
                EXPECT_EQ(PictureFor(DrawRequest::DrawEntire, item, drawing), std::nullopt);
                EXPECT_EQ(PictureFor(DrawRequest::Select, item, drawing), std::nullopt);
            }
            for (bool focused : {true, false}) {
                // Here the flag is 0, so other rules must give the empty answer: a Focus request
                // draws nothing by itself, and a Select request turns the item down because its
                // action is not Select.
                const DrawItem focus{control, ItemAction::Focus, false, focused};
                EXPECT_EQ(PictureFor(DrawRequest::Focus, focus, stage), std::nullopt);
                EXPECT_EQ(PictureFor(DrawRequest::Select, focus, stage), std::nullopt);
            }
        }
}

}  // namespace
