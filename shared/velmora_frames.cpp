#include "shared/velmora_frames.h"

#include "shared/program_values.h"
#include "platform/dc.h"
#include "platform/toplevel.h"

VelmoraFrame::VelmoraFrame(wl::Window* parent, std::string caption, wl::Window* client)
    : wl::DecoratedFrame(parent, std::move(caption), client) {}

const wl::ResponseTableBase* VelmoraFrame::Responses() const {
    static const wl::ResponseTable<VelmoraFrame> table(nullptr, {
        wl::OnMessage(wl::Msg::ActivateApp, &VelmoraFrame::EvActivateApp),
    });
    return &table;
}

void VelmoraFrame::EvActivateApp(const wl::Message&) {
    if (const wl::Palette* palette = Program().puzzlePalette) RealizePuzzlePalette(*this, palette);
}

void RealizePuzzlePalette(wl::FrameWindow& frame, const wl::Palette* palette) {
    if (!palette || !wl::FindTopLevel(kPuzzleCaption)) return;
    // Every colour is available on a true-colour display, so realising selects nothing more;
    // the context is still taken and released as the palette's users expect.
    wl::WindowDC dc(frame);
    (void)dc;
}

VelmoraControlBar::VelmoraControlBar(wl::FrameWindow* frame, Direction direction, std::unique_ptr<wl::Font> font)
    : wl::ControlBar(frame, direction, std::move(font)) {}

VelmoraControlBarV::VelmoraControlBarV(wl::FrameWindow* frame, Direction direction, std::unique_ptr<wl::Font> font)
    : wl::ControlBar(frame, direction, std::move(font)) {}

void InsertBarItems(wl::ControlBar& bar, std::span<const BarItem> items, bool enabled) {
    for (const BarItem& item : items) {
        if (item.kind == wl::GadgetKind::Separator) bar.InsertSeparator(item.separators);
        else bar.InsertButton(item.id, item.kind, enabled);
    }
}

void UseKeys(const wl::Window& client, std::span<const wl::Accelerator> keys) {
    if (const wl::FrameWindow* frame = client.ClientOf()) wl::SetAccelerators(*frame, keys);
}

std::unique_ptr<wl::Font> NewGadgetFont() { return std::make_unique<wl::Font>(wl::Font::GuiFont(10)); }
