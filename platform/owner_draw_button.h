#pragma once
// Owner-drawn push buttons. A button is bound to a control of its dialog by the control's id and
// takes its place and size from the dialog's template. It draws itself entirely: the layer asks
// it to draw the whole control on first display and after an invalidation (ODADrawEntire), when
// it is pressed or released (ODASelect) and when it gains or loses the focus (ODAFocus), each
// time with the control's rectangle and a device context on the button's retained surface.
// A click (press and release over the button, or the space bar) sends the control's id as a
// command to the dialog's response table.

#include "platform/window.h"

namespace wl {

class DC;

// Why the button is asked to draw.
enum OwnerDrawAction : unsigned {
    ODA_DRAWENTIRE = 0x1,
    ODA_SELECT = 0x2,
    ODA_FOCUS = 0x4,
};

// The button's state at the request.
enum OwnerDrawState : unsigned {
    ODS_SELECTED = 0x1,  // pressed
    ODS_FOCUS = 0x10,
};

struct DrawItem {
    int controlId;
    unsigned action;  // one of ODA_*
    unsigned state;   // ODS_* bits
    Rect item;        // the whole control, from (0, 0)
    DC& dc;
};

class OwnerDrawButton : public Window {
public:
    // Binds the button to control `id` of `dialog`.
    OwnerDrawButton(Window* dialog, int id);

    bool IsSelected() const { return selected_; }

    const char* GetClassName() const override { return "WlOwnerDrawButton"; }
    // Asks for the whole control.
    void Paint(DC& dc, bool erase, const Rect& rect) override;

    // The three drawing requests; by default they draw nothing.
    virtual void ODADrawEntire(DrawItem& item);
    virtual void ODAFocus(DrawItem& item);
    virtual void ODASelect(DrawItem& item);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    // The owner draws the whole control, so nothing is erased once it has been drawn; before
    // that the control shows the dialog's background.
    void EraseBackground() override;

private:
    friend class OwnerDrawWidget;
    // What the widget reports.
    void Pressed();
    void Tracked(bool over);
    void Released();
    void FocusChanged();
    void Clicked();

    void SetSelected(bool selected);
    void Request(unsigned action, DC& dc);
    unsigned State() const;

    bool selected_ = false;
    bool tracking_ = false;  // a press is held
    bool drawn_ = false;
};

}  // namespace wl
