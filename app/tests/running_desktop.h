#pragma once
// The whole suite started in a fresh directory with the scripted services: the fixture of the
// tests that drive the desktop through its own commands, as its buttons do.

#include <memory>

#include <gtest/gtest.h>

#include "app/velmora_app.h"
#include "platform/frame.h"
#include "tests/fake_services.h"

class RunningDesktop : public ::testing::Test {
protected:
    // A fixture that fixes the clock or watches placements does so before calling this.
    void SetUp() override {
        app = std::make_unique<VelmoraApp>();
        ASSERT_TRUE(app->Start());
        SettleEvents();
    }
    void TearDown() override {
        app.reset();
        SettleEvents();
    }
    void Command(int id) {
        app->GetMainWindow()->RouteCommand(id);
        SettleEvents();
    }

    // In this order, so that the program goes before the services it uses and the directory
    // it works in.
    TempDirectory dir;
    FakeServices services;  // today is 10 March 1998 unless a test sets the clock
    std::unique_ptr<VelmoraApp> app;
};
