#include "desktop/companions.h"

#include "shared/program_values.h"
#include "shared/window_placement.h"

void PlaceAndCreateCompanion(wl::FrameWindow& frame, const CompanionLayout& layout) {
    const wl::Point at = OnDesktopScreen(Program().tileFlag == kOpen ? layout.tiled : layout.normal);
    frame.SetInitialPlacement(at.x, at.y, layout.width, layout.height);
    frame.ModifyStyle(layout.removedStyle, wl::WS_VISIBLE);
    frame.SetIconResource(2);
    frame.Create();
}
