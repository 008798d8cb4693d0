#pragma once
// The greeting box's picture button: an owner-drawn push button bound to control 1601 (RUN)
// or 1602 (EXIT) that paints itself whole from one of six pictures of 122 x 82 pixels, with no
// frame, text or focus mark of its own. Which picture follows from the request, the button's
// state and the intro state it shares with the box.

#include <array>

#include "intro/intro_buttons.h"
#include "platform/gdi.h"
#include "platform/owner_draw_button.h"

class TButton_I_DRAWIT : public wl::OwnerDrawButton {
public:
    TButton_I_DRAWIT(wl::Window* dialog, int resourceId);
    ~TButton_I_DRAWIT() override;

    void ODADrawEntire(wl::DrawItem& item) override;
    void ODAFocus(wl::DrawItem& item) override;
    void ODASelect(wl::DrawItem& item) override;
    void SetupWindow() override;

private:
    void Draw(intro::DrawRequest request, wl::DrawItem& item);

    // Both buttons load all six, in this order.
    static constexpr std::array<intro::ButtonPicture, 6> kPictureIds = {
        intro::kRunPark, intro::kExitClosed, intro::kNext, intro::kRunDrive, intro::kExitOpen, intro::kNextPressed,
    };
    std::array<wl::Bitmap, 6> pictures_;
};
