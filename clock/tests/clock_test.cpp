// What the little clock draws.

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "clock/clock_text.h"
#include "clock/time_window.h"
#include "platform/frame.h"
#include "tests/fake_services.h"

namespace {

TEST(ClockPicture, TheDateEndsABlankBeforeTheYearAndTheTimeInsideTheWindow) {
    // Wednesday 1 December 2027 at 23:59:59: the widest date and time texts.
    FakeServices services;
    services.SetNow(2027, 12, 1, 23, 59, 59);
    auto* clock = new TimeWindow(nullptr);
    wl::FrameWindow frame(nullptr, "Time", clock);
    frame.SetInitialPlacement(495, 397, 140, 85);
    ASSERT_TRUE(frame.Create());
    // The measurements below mean something only for the widest text, so the weekday that the fake
    // services give for this date is checked first.
    ASSERT_EQ(ClockDateText(services.now), "Wed Dec 01");
    const QImage& s = clock->Surface();
    // The scans below read columns up to 91 and rows up to 55 without checking bounds, so a
    // smaller surface has to stop the test here.
    ASSERT_GE(s.width(), 128);
    ASSERT_GE(s.height(), 56);
    const QRgb black = qRgb(0, 0, 0);
    // Row bottom is excluded, and only pure black counts as ink, so blended grey edge pixels are
    // passed over.
    auto inkInColumn = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (s.pixel(x, y) == black) return true;
        return false;
    };
    // The date line runs from y 42; the year is written at x 90.
    int dateEnd = 0;
    // Keeps the last inked column. Stopping at 89 leaves the year's own ink out of the
    // measurement.
    for (int x = 19; x < 90; ++x)
        if (inkInColumn(x, 42, 56)) dateEnd = x;
    // dateEnd stays 0 when nothing is drawn, which would satisfy the upper limit alone; the lower
    // limit rules that out.
    EXPECT_GT(dateEnd, 70);
    EXPECT_LT(dateEnd, 88) << "the date runs into the year";
    EXPECT_TRUE(inkInColumn(90, 42, 56) || inkInColumn(91, 42, 56));
    // The time line ends inside the window.
    int timeEnd = 0;
    for (int x = 0; x < s.width(); ++x)
        if (inkInColumn(x, 5, 41)) timeEnd = x;
    EXPECT_GT(timeEnd, 100);
    // Ink in the very last column would suggest figures cut off by the window's edge.
    EXPECT_LT(timeEnd, s.width() - 1);
    frame.Destroy();
}

TEST(ClockPicture, EveryTickAndEveryOpeningDrawsTheSamePictureForTheSameTime) {
    FakeServices services;
    services.SetNow(2027, 12, 1, 23, 59, 59);
    auto open = [] {
        auto* clock = new TimeWindow(nullptr);
        auto frame = std::make_unique<wl::FrameWindow>(nullptr, "Time", clock);
        frame->SetInitialPlacement(495, 397, 140, 85);
        EXPECT_TRUE(frame->Create());
        return std::pair{std::move(frame), clock};
    };
    auto [frame, clock] = open();
    // copy makes an image with its own pixels, so later ticks can't alter the reference.
    const QImage first = clock->Surface().copy(0, 0, TimeWindow::kShownWidth, TimeWindow::kShownHeight);
    for (int tick = 0; tick < 2; ++tick) {
        clock->UpdateClock();
        EXPECT_EQ(clock->Surface().copy(first.rect()), first) << "tick " << tick;
    }
    // CanClose drops the clock's picture and marks it closed, so the second opening has to draw
    // from nothing.
    clock->CanClose();
    frame->Destroy();
    auto [again, reopened] = open();
    EXPECT_EQ(reopened->Surface().copy(first.rect()), first) << "opened again";
    reopened->UpdateClock();
    EXPECT_EQ(reopened->Surface().copy(first.rect()), first) << "opened again, then ticked";
    again->Destroy();
}

}  // namespace
