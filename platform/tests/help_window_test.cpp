// The help viewer of the real services: titled by its help text, whole on a 640 x 480 screen
// with a window manager's decorations.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/qt_services.h"

namespace {

TEST(HelpWindow, IsTitledByItsTextAndFitsTheSmallestScreenWithItsDecorations) {
    wl::QtServices services;
    services.HelpFinder(nullptr, "sample.hlp");
    QWidget* help = services.HelpWindow();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->windowTitle().toStdString(), "Sample Help");
    // A title of 20 pixels and a handle of 5 below, a pixel at each side.
    const QSize outer = help->size() + QSize(2, 25);
    EXPECT_LE(outer.width(), 640);
    EXPECT_LE(outer.height(), 480);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(help->pos(), outer))) << "placed off the screen";
    services.HelpQuit("sample.hlp");
}

TEST(HelpWindow, ComesWholeAndInTheMiddleOfEveryScreen) {
    const struct {
        QRect screen;
        QRect client;
    } cases[] = {
        {{0, 0, 1024, 768}, {231, 171, 560, 400}},
        {{0, 0, 562, 425}, {0, 0, 560, 400}},
        {{0, 0, 500, 300}, {0, 0, 498, 275}},  // smaller than the viewer: cut to the screen
        {{100, 50, 400, 600}, {100, 137, 398, 400}},
    };
    for (const auto& c : cases) EXPECT_EQ(wl::HelpWindowPlace(c.screen), c.client) << c.screen.width();
}

TEST(HelpWindow, WithoutAHelpTextTheFileNameIsTheTitle) {
    wl::QtServices services;
    services.HelpFinder(nullptr, "missing.hlp");
    ASSERT_TRUE(services.HelpWindow());
    EXPECT_EQ(services.HelpWindow()->windowTitle().toStdString(), "missing.hlp");
}

}  // namespace
