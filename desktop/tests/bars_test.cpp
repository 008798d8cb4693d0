// Every bar the desktop builds, checked against the pictures and strings present: each button
// has a bitmap of its bar's height (and width, where a bar has one) and a tooltip that starts
// with a blank and a line break.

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
    int width = 0;  // 0: each button as wide as its picture needs
};

TEST(Bars, EveryButtonHasABitmapOfItsBarsHeightAndATooltip) {
    const BarTable bars[] = {
        {"desktop", kDesktopBar, 24},
        {"calendar", kCalendarBar, 20},
        {"notes", kNotesBar, 20},
        {"puzzle", kPuzzleBar, kPuzzleButtonHeight, kPuzzleButtonWidth},
        {"world view", kWorldBar, 20},
    };
    for (const BarTable& bar : bars)
        for (const BarItem& item : bar.items) {
            if (item.kind == wl::GadgetKind::Separator) continue;
            SCOPED_TRACE(std::string(bar.name) + " button " + std::to_string(item.id));
            const wl::Bitmap picture = wl::Bitmap::FromResource(item.id);
            EXPECT_FALSE(picture.Image().isNull());
            EXPECT_EQ(picture.Image().height(), bar.height);
            if (bar.width != 0) {
                EXPECT_EQ(picture.Image().width(), bar.width);
            }
            const std::string tooltip = wl::LoadString(item.id);
            EXPECT_EQ(tooltip.rfind(" \n", 0), 0u);
            EXPECT_FALSE(wl::TooltipHint(tooltip).empty());
        }
}

}  // namespace
