#pragma once
// The frame and bar classes every window of the suite is framed with, and the button scheme:
// a button's bitmap, command and tooltip string share one number.

#include <memory>
#include <span>

#include "platform/accelerators.h"
#include "platform/control_bar.h"
#include "platform/frame.h"

// A frame realises no palette when the application is activated: on a true-colour display
// every colour of the puzzle's picture is shown as it is.
class VelmoraFrame : public wl::DecoratedFrame {
public:
    VelmoraFrame(wl::Window* parent, std::string caption, wl::Window* client);
    const char* GetClassName() const override { return "Velmora_X"; }
};

class VelmoraControlBar : public wl::ControlBar {
public:
    VelmoraControlBar(wl::FrameWindow* frame, Direction direction, std::unique_ptr<wl::Font> font);
    const char* GetClassName() const override { return "Velmora_C"; }
};

class VelmoraControlBarV : public wl::ControlBar {
public:
    VelmoraControlBarV(wl::FrameWindow* frame, Direction direction, std::unique_ptr<wl::Font> font);
    const char* GetClassName() const override { return "Velmora_CV"; }
};

// One item of a bar's list: a button (command or exclusive) or a run of separators.
struct BarItem {
    int id;            // 0 for separators
    wl::GadgetKind kind;
    int separators;    // for separators: how many in a row
};
constexpr BarItem Cmd(int id) { return {id, wl::GadgetKind::Command, 0}; }
constexpr BarItem Excl(int id) { return {id, wl::GadgetKind::Exclusive, 0}; }
constexpr BarItem Sep(int count = 1) { return {0, wl::GadgetKind::Separator, count}; }

// A bar's list, left to right (top to bottom); each window keeps its list in one table.
void InsertBarItems(wl::ControlBar& bar, std::span<const BarItem> items, bool enabled = true);

// Gives the frame that holds the window the keys of its commands.
void UseKeys(const wl::Window& client, std::span<const wl::Accelerator> keys);

// A new 10-point gadget font for a bar.
std::unique_ptr<wl::Font> NewGadgetFont();
