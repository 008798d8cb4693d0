#include <array>
#include <optional>

#include <QApplication>
#include <QPalette>

#include "platform/gdi.h"

namespace wl {
namespace {

std::array<std::optional<Color>, kSysColorCount> chosen;

// Where each system colour sits in the toolkit's palette, for indices the program never set.
// Indices without a role of their own take the nearest one.
struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr Role kRoles[kSysColorCount] = {
    {QPalette::Active, QPalette::Button},           // COLOR_SCROLLBAR
    {QPalette::Active, QPalette::Dark},             // COLOR_BACKGROUND
    {QPalette::Active, QPalette::Highlight},        // COLOR_ACTIVECAPTION
    {QPalette::Active, QPalette::Dark},             // COLOR_INACTIVECAPTION
    {QPalette::Active, QPalette::Window},           // COLOR_MENU
    {QPalette::Active, QPalette::Base},             // COLOR_WINDOW
    {QPalette::Active, QPalette::Shadow},           // COLOR_WINDOWFRAME
    {QPalette::Active, QPalette::WindowText},       // COLOR_MENUTEXT
    {QPalette::Active, QPalette::Text},             // COLOR_WINDOWTEXT
    {QPalette::Active, QPalette::HighlightedText},  // COLOR_CAPTIONTEXT
    {QPalette::Active, QPalette::Button},           // COLOR_ACTIVEBORDER
    {QPalette::Active, QPalette::Button},           // COLOR_INACTIVEBORDER
    {QPalette::Active, QPalette::Dark},             // COLOR_APPWORKSPACE
    {QPalette::Active, QPalette::Highlight},        // COLOR_HIGHLIGHT
    {QPalette::Active, QPalette::HighlightedText},  // COLOR_HIGHLIGHTTEXT
    {QPalette::Active, QPalette::Button},           // COLOR_BTNFACE
    {QPalette::Active, QPalette::Dark},             // COLOR_BTNSHADOW
    {QPalette::Disabled, QPalette::Text},           // COLOR_GRAYTEXT
    {QPalette::Active, QPalette::ButtonText},       // COLOR_BTNTEXT
    {QPalette::Active, QPalette::Button},           // COLOR_INACTIVECAPTIONTEXT
    {QPalette::Active, QPalette::Light},            // COLOR_BTNHIGHLIGHT
    {QPalette::Active, QPalette::Shadow},           // COLOR_3DDKSHADOW
    {QPalette::Active, QPalette::Midlight},         // COLOR_3DLIGHT
    {QPalette::Active, QPalette::ToolTipText},      // COLOR_INFOTEXT
    {QPalette::Active, QPalette::ToolTipBase},      // COLOR_INFOBK
};

QColor ToQColor(Color c) { return QColor(c.R(), c.G(), c.B()); }

// The toolkit's palette in system colours: window faces and buttons in the 3-D face colour,
// edit fields in the window colour, bevels in the highlight, shadow and dark shadow, as the
// classic controls use them.
QPalette PaletteOfSysColors() {
    QPalette pal = QApplication::palette();
    const auto set = [&pal](QPalette::ColorRole role, SysColor which) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, role, ToQColor(GetSysColor(which)));
    };
    set(QPalette::Window, COLOR_BTNFACE);
    set(QPalette::WindowText, COLOR_BTNTEXT);
    set(QPalette::Base, COLOR_WINDOW);
    set(QPalette::AlternateBase, COLOR_3DLIGHT);
    set(QPalette::Text, COLOR_WINDOWTEXT);
    set(QPalette::Button, COLOR_BTNFACE);
    set(QPalette::ButtonText, COLOR_BTNTEXT);
    set(QPalette::Light, COLOR_BTNHIGHLIGHT);
    set(QPalette::Midlight, COLOR_3DLIGHT);
    set(QPalette::Mid, COLOR_BTNSHADOW);
    set(QPalette::Dark, COLOR_BTNSHADOW);
    set(QPalette::Shadow, COLOR_3DDKSHADOW);
    set(QPalette::BrightText, COLOR_BTNHIGHLIGHT);
    set(QPalette::Highlight, COLOR_HIGHLIGHT);
    set(QPalette::HighlightedText, COLOR_HIGHLIGHTTEXT);
    set(QPalette::ToolTipBase, COLOR_INFOBK);
    set(QPalette::ToolTipText, COLOR_INFOTEXT);
    set(QPalette::PlaceholderText, COLOR_GRAYTEXT);
    // Disabled controls write in grey on the face colour.
    const QColor grey = ToQColor(GetSysColor(COLOR_GRAYTEXT));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    pal.setColor(QPalette::Disabled, QPalette::Text, grey);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(GetSysColor(COLOR_BTNFACE)));
    return pal;
}

}  // namespace

Color GetSysColor(SysColor which) {
    if (which < 0 || which >= kSysColorCount) return Rgb(0, 0, 0);
    if (chosen[which]) return *chosen[which];
    const QColor c = QApplication::palette().color(kRoles[which].group, kRoles[which].role);
    return Rgb(c.red(), c.green(), c.blue());
}

void SetSysColors(std::initializer_list<SysColorSetting> colours) {
    for (const SysColorSetting& s : colours)
        if (s.which >= 0 && s.which < kSysColorCount) chosen[s.which] = s.colour;
    QApplication::setPalette(PaletteOfSysColors());
}

void ResetSysColors() { chosen.fill(std::nullopt); }

}  // namespace wl
