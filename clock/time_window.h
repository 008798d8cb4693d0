#pragma once
// The little clock: the local time to the second in large figures, with the weekday, month,
// day and year beneath, drawn into a picture of its own and copied to the window. The desktop
// ticks it every second.

#include <memory>
#include <string>

#include "platform/gdi.h"
#include "platform/services.h"
#include "platform/window.h"

class TBaseTWindow : public wl::Window {
public:
    using wl::Window::Window;
    virtual void Unused() {}
};

class TBaseTime : public TBaseTWindow {
public:
    using TBaseTWindow::TBaseTWindow;
    virtual void UpdateClock() {}
    // The window that opened the clock.
    wl::WindowHandle opener = 0;
};

class TimeWindow : public TBaseTime {
public:
    explicit TimeWindow(wl::Window* parent);
    const char* GetClassName() const override { return "Velmora_A"; }
    void AfterCreateWidget() override;
    void SetupWindow() override;
    bool CanClose() override;
    void Paint(wl::DC& dc, bool erase, const wl::Rect& rect) override;
    void UpdateClock() override;

    static constexpr int kPictureWidth = 150;
    static constexpr int kPictureHeight = 110;
    static constexpr int kShownWidth = 140;
    static constexpr int kShownHeight = 80;

private:
    std::unique_ptr<wl::Bitmap> picture_;
};
