/*
 * Answers a picture button's three owner-draw requests by copying one preloaded bitmap onto it.
 * SetupWindow fills the bitmap array, and each request goes through Draw, which hands the control,
 * action and state bits to intro::PictureFor together with the shared intro state. When no picture
 * comes back, nothing is copied.
 */
#include "intro/intro_button.h"

#include <algorithm>

#include "platform/dc.h"

TButton_I_DRAWIT::TButton_I_DRAWIT(wl::Window* dialog, int resourceId) : wl::OwnerDrawButton(dialog, resourceId) {}

TButton_I_DRAWIT::~TButton_I_DRAWIT() = default;

void TButton_I_DRAWIT::SetupWindow() {
    wl::OwnerDrawButton::SetupWindow();
    // Slot i must hold the picture of kPictureIds[i], because Draw finds a bitmap by the position
    // of its number in that list.
    for (size_t i = 0; i < kPictureIds.size(); ++i) pictures_[i] = wl::Bitmap::FromResource(kPictureIds[i]);
}

void TButton_I_DRAWIT::ODADrawEntire(wl::DrawItem& item) { Draw(intro::DrawRequest::DrawEntire, item); }
void TButton_I_DRAWIT::ODAFocus(wl::DrawItem& item) { Draw(intro::DrawRequest::Focus, item); }
void TButton_I_DRAWIT::ODASelect(wl::DrawItem& item) { Draw(intro::DrawRequest::Select, item); }

void TButton_I_DRAWIT::Draw(intro::DrawRequest request, wl::DrawItem& item) {
    intro::DrawItem asked;
    asked.control = item.controlId;
    asked.action = item.action == wl::ODA_SELECT  ? intro::ItemAction::Select
                   : item.action == wl::ODA_FOCUS ? intro::ItemAction::Focus
                                                  : intro::ItemAction::DrawEntire;
    asked.selected = item.state & wl::ODS_SELECTED;
    asked.focused = item.state & wl::ODS_FOCUS;
    const auto picture = intro::PictureFor(request, asked, intro::Intro());
    if (!picture) return;
    // Each picture that PictureFor can return must stand in kPictureIds, or the index would lie
    // past the last bitmap; kNext, for example, gives index 2.
    const auto at = std::find(kPictureIds.begin(), kPictureIds.end(), *picture);
    wl::Bitmap& bitmap = pictures_[at - kPictureIds.begin()];
    if (bitmap.IsNull()) return;
    // From the picture's corner to the rectangle's, as wide and high as the rectangle's far corner.
    wl::MemoryDC mem(bitmap);
    item.dc.BitBlt(item.item.left, item.item.top, item.item.right, item.item.bottom, mem, 0, 0, wl::Rop::SrcCopy);
}
