// System colours: what the program sets is what its drawing and the toolkit's widgets use.

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include "platform/gdi.h"

namespace {

using wl::Rgb;

QColor Q(wl::Color c) { return QColor(c.R(), c.G(), c.B()); }

class SysColorsTest : public ::testing::Test {
protected:
    // The set colours and the application's palette are shared by the whole process, so both are
    // put back, or the next test would start with this one's colours.
    void TearDown() override {
        wl::ResetSysColors();
        QApplication::setPalette(saved_);
    }

private:
    // Read while the fixture is being built, before the test body can change the palette.
    QPalette saved_ = QApplication::palette();
};

TEST_F(SysColorsTest, SetColoursAreReadBackAndPaintTheToolkitsWidgets) {
    const wl::Color face = Rgb(192, 192, 192), shadow = Rgb(128, 128, 128), white = Rgb(255, 255, 255);
    const wl::Color black = Rgb(0, 0, 0), grey = Rgb(120, 120, 120), navy = Rgb(0, 0, 128);
    wl::SetSysColors({
        {wl::COLOR_BTNFACE, face},
        {wl::COLOR_BTNSHADOW, shadow},
        {wl::COLOR_BTNHIGHLIGHT, white},
        {wl::COLOR_3DDKSHADOW, black},
        {wl::COLOR_WINDOW, white},
        {wl::COLOR_WINDOWTEXT, black},
        {wl::COLOR_BTNTEXT, black},
        {wl::COLOR_GRAYTEXT, grey},
        {wl::COLOR_HIGHLIGHT, navy},
    });
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_BTNFACE), face);
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_BTNSHADOW), shadow);
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_BTNHIGHLIGHT), white);

    // Taken after SetSysColors, which is expected to update the application's palette by itself;
    // the test never sets it here.
    const QPalette pal = QApplication::palette();
    struct Case {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        wl::Color expected;
    };
    // One system colour can feed several roles: the button face is expected for both Window and
    // Button. Disabled button text takes the grey of COLOR_GRAYTEXT, not the black of
    // COLOR_BTNTEXT.
    const Case cases[] = {
        {QPalette::Active, QPalette::Window, face},        // bars, frames, message boxes
        {QPalette::Inactive, QPalette::Button, face},
        {QPalette::Active, QPalette::Light, white},        // the raised bevel
        {QPalette::Active, QPalette::Dark, shadow},
        {QPalette::Active, QPalette::Shadow, black},
        {QPalette::Active, QPalette::Base, white},         // edit fields
        {QPalette::Active, QPalette::Text, black},
        {QPalette::Active, QPalette::Highlight, navy},
        {QPalette::Disabled, QPalette::ButtonText, grey},
    };
    for (const Case& c : cases) EXPECT_EQ(pal.color(c.group, c.role), Q(c.expected)) << c.role;

    // A later setting changes one colour and keeps the others.
    wl::SetSysColors({{wl::COLOR_BTNFACE, Rgb(200, 200, 200)}});
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_BTNFACE), Rgb(200, 200, 200));
    // The second call named only the face, so the shadow must still be 128, 128, 128 from the
    // first.
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_BTNSHADOW), shadow);
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(200, 200, 200));
}

TEST_F(SysColorsTest, ColoursNotSetFollowTheToolkitsPalette) {
    QPalette pal = QApplication::palette();
    // Without a colour group, setColor changes the role in all groups, so it does not matter which
    // group is read back.
    pal.setColor(QPalette::Button, QColor(10, 20, 30));
    pal.setColor(QPalette::Base, QColor(40, 50, 60));
    QApplication::setPalette(pal);
    // With nothing set, the face is read from the Button role and the window colour from Base.
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_BTNFACE), Rgb(10, 20, 30));
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_WINDOW), Rgb(40, 50, 60));
    wl::SetSysColors({{wl::COLOR_WINDOW, Rgb(255, 255, 255)}});
    // Setting the window colour must not freeze the others: the face still comes from the palette.
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_BTNFACE), Rgb(10, 20, 30));
    wl::ResetSysColors();
    // The palette is set again after the reset, so the last check does not depend on what the
    // reset leaves in it. A window colour that was still set would read 255, 255, 255 here.
    QApplication::setPalette(pal);
    EXPECT_EQ(wl::GetSysColor(wl::COLOR_WINDOW), Rgb(40, 50, 60));
}

}  // namespace
