/*
 * Passes frame and bar construction on to the platform classes, and fills bars and installs keys
 * from the tables a window supplies.
 */
#include "shared/velmora_frames.h"

VelmoraFrame::VelmoraFrame(wl::Window* parent, std::string caption, wl::Window* client)
    : wl::DecoratedFrame(parent, std::move(caption), client) {}

VelmoraControlBar::VelmoraControlBar(wl::FrameWindow* frame, Direction direction, std::unique_ptr<wl::Font> font)
    : wl::ControlBar(frame, direction, std::move(font)) {}

VelmoraControlBarV::VelmoraControlBarV(wl::FrameWindow* frame, Direction direction, std::unique_ptr<wl::Font> font)
    : wl::ControlBar(frame, direction, std::move(font)) {}

// Table order is bar order; `enabled` reaches the buttons only.
void InsertBarItems(wl::ControlBar& bar, std::span<const BarItem> items, bool enabled) {
    for (const BarItem& item : items) {
        if (item.kind == wl::GadgetKind::Separator) bar.InsertSeparator(item.separators);
        else bar.InsertButton(item.id, item.kind, enabled);
    }
}

// Does nothing when no frame holds the window.
void UseKeys(const wl::Window& client, std::span<const wl::Accelerator> keys) {
    if (const wl::FrameWindow* frame = wl::FrameOf(client)) wl::SetAccelerators(*frame, keys);
}

// Each call makes a separate font, because a bar takes ownership of the one it is given.
std::unique_ptr<wl::Font> NewGadgetFont() { return std::make_unique<wl::Font>(wl::Font::GuiFont(10)); }
