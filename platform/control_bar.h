#pragma once
// Control bars: a row (or column) of picture buttons and separators on a frame's edge. Each
// button's picture is the bitmap resource of its command number, and its tooltip is the hint
// the frame gives for that number.

#include <memory>
#include <vector>

#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/window.h"

class QAbstractButton;
class QButtonGroup;

namespace wl {

enum class GadgetKind { Command, Exclusive, Separator };

class ControlBar : public Window, public FrameDecoration {
public:
    enum class Direction { Horizontal, Vertical };

    ControlBar(FrameWindow* frame, Direction direction, std::unique_ptr<Font> font);
    ~ControlBar() override;

    // Appends a picture button. Adjacent exclusive buttons form one group in which one button at
    // a time stays down; all start up.
    void InsertButton(int commandId, GadgetKind kind, bool enabled = true);
    void InsertSeparator(int count = 1);

    // The bar's tooltip control: made on first use, then switched on or off.
    bool HasTooltip() const { return tooltip_ != TooltipState::None; }
    bool TooltipActive() const { return tooltip_ == TooltipState::Active; }
    void CreateTooltip() { tooltip_ = TooltipState::Active; }
    void ActivateTooltip(bool on);

    Size DesiredSize() const override;
    Direction GetDirection() const { return direction_; }
    const Font& GadgetFont() const { return *font_; }

    // What a user sees on the bar, in order.
    struct Gadget {
        GadgetKind kind;
        int id;           // command id; 0 for separators
        bool enabled;
        Size bitmapSize;  // of the button's picture
        Bitmap picture;   // read once; its button's icon shares its pixels
    };
    const std::vector<Gadget>& Gadgets() const { return gadgets_; }
    std::vector<int> ButtonIds() const;
    std::string TooltipOf(int id) const;
    bool IsDown(int id) const;
    // Clicks the button as the user would.
    void Press(int id);
    QAbstractButton* Button(int id) const;

    void SetupWindow() override;
    const char* GetClassName() const override { return "WlControlBar"; }

    static constexpr int kSeparatorWidth = 6;
    static constexpr int kButtonBevel = 3;   // pixels of raised edge around a button's picture
    static constexpr int kMargin = 2;
    // A vertical bar is as wide as its buttons: its frame leaves the picture beside it no more
    // room than that (the puzzle's 507-pixel frame: 6 for the borders, 61 for the bar, 440 for
    // the picture).
    int AcrossMargin() const { return direction_ == Direction::Horizontal ? kMargin : 0; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void AfterCreateWidget() override { Layout(); }
    void BeforeDestroyWidget() override;

private:
    friend class BarWidget;
    void Layout();
    bool ShowTooltipFor(int id) const { return TooltipActive() && !TooltipOf(id).empty(); }

    // The frame the bar sits on, while it lives.
    FrameWindow* Frame() const;

    WindowHandle frame_;
    Direction direction_;
    std::unique_ptr<Font> font_;
    std::vector<Gadget> gadgets_;
    std::vector<QAbstractButton*> buttons_;  // parallel to the button gadgets
    std::vector<QButtonGroup*> groups_;
    enum class TooltipState { None, Active, Inactive } tooltip_ = TooltipState::None;
};

}  // namespace wl
