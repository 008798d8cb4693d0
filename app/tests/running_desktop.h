#pragma once
// The whole suite started in a fresh directory with the scripted services: the fixture of the
// tests that drive the desktop through its own commands, as its buttons do.

#include <memory>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/velmora_app.h"
#include "platform/frame.h"
#include "tests/fake_services.h"

// The visible top-level window of that title, or null.
inline QWidget* TopLevelTitled(const std::string& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().toStdString() == title) return w;
    return nullptr;
}

// A key pressed and released as the window system hands it to the widget with the focus, with
// the text it gives some keys.
inline void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
    SettleEvents();
}

// A key pressed and released where the keyboard is.
inline void KeyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    Key(focus, key, modifiers, text);
}

// The window made the active one, as a click on it makes it.
inline void Activate(QWidget* top) {
    top->activateWindow();
    QApplication::setActiveWindow(top);
    SettleEvents();
}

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
    // Opens a window by its command and makes it the active one; gives its top-level widget.
    QWidget* OpenActive(int command, const std::string& title) {
        Command(command);
        QWidget* top = TopLevelTitled(title);
        Activate(top);
        return top;
    }

    // In this order, so that the program goes before the services it uses and the directory
    // it works in.
    TempDirectory dir;
    FakeServices services;  // today is 10 March 1998 unless a test sets the clock
    std::unique_ptr<VelmoraApp> app;
};
