// Every bar the desktop builds, checked against the pictures and strings present: each button
// has a bitmap of its bar's height and of its own width, and a tooltip that starts with a blank
// and a line break.

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/calendar_commands.h"
#include "desktop/desktop_commands.h"
#include "notes/notes_commands.h"
#include "puzzle/puzzle_commands.h"
#include "world/world_commands.h"
#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

struct BarTable {
    const char* name;
    std::span<const BarItem> items;
    int height;
    std::vector<int> widths;  // each button's picture, left to right or top to bottom
};

TEST(Bars, EveryButtonHasABitmapOfItsBarsHeightAndATooltip) {
    const BarTable bars[] = {
        {"desktop", kDesktopBar, 24, {26, 24, 24, 24, 24, 24, 24, 25, 24, 24, 24, 49, 28}},
        {"calendar", kCalendarBar, 20, {26, 25, 25, 25, 24}},
        {"notes", kNotesBar, 20, {26, 35, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25}},
        {"puzzle", kPuzzleBar, kPuzzleButtonHeight, std::vector<int>(12, kPuzzleButtonWidth)},
        {"world view", kWorldBar, 20, {26, 20, 20, 20, 20, 25, 25, 25, 25, 24, 40}},
    };
    for (const BarTable& bar : bars) {
        size_t button = 0;
        for (const BarItem& item : bar.items) {
            if (item.kind == wl::GadgetKind::Separator) continue;
            SCOPED_TRACE(std::string(bar.name) + " button " + std::to_string(item.id));
            ASSERT_LT(button, bar.widths.size());
            const wl::Bitmap picture = wl::Bitmap::FromResource(item.id);
            EXPECT_FALSE(picture.Image().isNull());
            EXPECT_EQ(picture.Image().height(), bar.height);
            EXPECT_EQ(picture.Image().width(), bar.widths[button++]);
            const std::string tooltip = wl::LoadString(item.id);
            EXPECT_EQ(tooltip.rfind(" \n", 0), 0u);
            EXPECT_FALSE(wl::TooltipHint(tooltip).empty());
        }
        EXPECT_EQ(button, bar.widths.size()) << bar.name;
    }
}

}  // namespace
