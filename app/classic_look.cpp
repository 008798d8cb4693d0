/*
 * Puts the application into the toolkit's Windows style and then hands the whole table of system
 * colours over in one call. The style name is compared without regard to case, so a second call
 * finds the style in place and only writes the same colours again. If the factory has no such
 * style, the current one stays and the colours are still set.
 */
#include "app/classic_look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "platform/gdi.h"
#include "shared/classic_colours.h"

namespace {

// The classic standard colour scheme.
constexpr wl::Color kFace = kClassicFace;
constexpr wl::Color kShadow = kClassicShadow;
constexpr wl::Color kWhite = wl::Rgb(255, 255, 255);
constexpr wl::Color kBlack = wl::Rgb(0, 0, 0);
constexpr wl::Color kNavy = wl::Rgb(0, 0, 128);

}  // namespace

void UseClassicLook() {
    // The style first: choosing a style puts back the style's own palette.
    if (QApplication::style()->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0)
        if (QStyle* windows = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(windows);
    // Entries that share a constant change together: a new kShadow would move button shadows, grey
    // text, inactive captions and the workspace at once.
    wl::SetSysColors({
        {wl::COLOR_SCROLLBAR, kFace},
        {wl::COLOR_BACKGROUND, wl::Rgb(0, 128, 128)},
        {wl::COLOR_ACTIVECAPTION, kNavy},
        {wl::COLOR_INACTIVECAPTION, kShadow},
        {wl::COLOR_MENU, kFace},
        {wl::COLOR_WINDOW, kWhite},
        {wl::COLOR_WINDOWFRAME, kBlack},
        {wl::COLOR_MENUTEXT, kBlack},
        {wl::COLOR_WINDOWTEXT, kBlack},
        {wl::COLOR_CAPTIONTEXT, kWhite},
        {wl::COLOR_ACTIVEBORDER, kFace},
        {wl::COLOR_INACTIVEBORDER, kFace},
        {wl::COLOR_APPWORKSPACE, kShadow},
        {wl::COLOR_HIGHLIGHT, kNavy},
        {wl::COLOR_HIGHLIGHTTEXT, kWhite},
        {wl::COLOR_BTNFACE, kFace},
        {wl::COLOR_BTNSHADOW, kShadow},
        {wl::COLOR_GRAYTEXT, kShadow},
        {wl::COLOR_BTNTEXT, kBlack},
        {wl::COLOR_INACTIVECAPTIONTEXT, kFace},
        {wl::COLOR_BTNHIGHLIGHT, kWhite},
        {wl::COLOR_3DDKSHADOW, kBlack},
        {wl::COLOR_3DLIGHT, kFace},
        {wl::COLOR_INFOTEXT, kBlack},
        {wl::COLOR_INFOBK, wl::Rgb(255, 255, 225)},
    });
}
