// The main function of every window test: one QApplication for the process, on the offscreen
// platform unless the environment chose another.

#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/pixel_scale.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen", 0);
    wl::UseWholeScaleFactors();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
