#include "app/velmora_app.h"

#include <memory>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QTimer>

#include "app/classic_look.h"
#include "desktop/desktop_commands.h"
#include "desktop/main_window.h"
#include "shared/program_values.h"
#include "shared/tooltip_step.h"
#include "shared/velmora_frames.h"
#include "shared/window_placement.h"
#include "platform/display_probe.h"
#include "platform/services.h"
#include "platform/toplevel.h"

VelmoraApp::VelmoraApp() { UseClassicLook(); }

void VelmoraApp::InitMainWindow() {
    desktop_ = new TMainWin();
    Program().desktop = desktop_->Handle();
    auto* frame = new VelmoraFrame(nullptr, kDesktopCaption, desktop_);
    bar_ = new VelmoraControlBar(frame, wl::ControlBar::Direction::Horizontal, NewGadgetFont());
    bar_->SetId(kToolbarChildId);
    InsertBarItems(*bar_, kDesktopBar);
    bar_->SetAccessibleName("Desktop tool bar");
    frame->SetInitialPlacement(0, 0, 640, 480);
    frame->ModifyStyle(wl::WS_THICKFRAME | wl::WS_MAXIMIZEBOX, 0);
    frame->Insert(*bar_, wl::DecoratedFrame::Location::Top);
    SetMainWindow(frame);
    frame->SetIconResource(kDesktopIcon);
    appTooltip_ = true;
    ResetDesktopState();
    if (!noticeText_.empty())
        // Once the loop runs, so that the desktop is on the screen under it.
        QTimer::singleShot(0, qApp, [this, h = frame->Handle()] {
            // The program may have gone by then (it owns the frame).
            if (!wl::WindowOf<wl::FrameWindow>(h)) return;
            const std::string text = std::exchange(noticeText_, {});
            wl::Sys().MessageBox(GetMainWindow(), text, noticeCaption_, wl::MB_OK | wl::MB_ICONINFORMATION);
        });
}

void VelmoraApp::SetStartNotice(std::string text, std::string caption) {
    noticeText_ = std::move(text);
    noticeCaption_ = std::move(caption);
}

std::vector<wl::PicturesReadAhead::Picture> DesktopStartPictures() {
    std::vector<wl::PicturesReadAhead::Picture> pictures;
    for (const BarItem& item : kDesktopBar)
        if (item.kind != wl::GadgetKind::Separator) pictures.push_back({wl::BitmapResource(item.id), "bmp"});
    for (const QString& size : wl::IconResources(kDesktopIcon)) pictures.push_back({size, "png"});
    return pictures;
}

bool SingleInstanceGuard(wl::InstanceLock& lock, wl::EarlyTopLevelSearch* early) {
    // Two copies started at the same instant could both miss the other's window; the lock
    // closes that gap, as it does for a copy started while the early search ran.
    const wl::TopLevel running = early ? early->Result() : wl::FindTopLevel(kDesktopCaption);
    if (!running) {
        if (lock.TryLock() != wl::InstanceLock::Result::HeldByAnother) {
            // Where this copy runs, for a copy refused from another display to tell its user.
            lock.WriteNote(wl::DisplayName());
            return true;
        }
    }
    // The box belongs to the running desktop's window and shows over it; a copy known only by
    // its lock has no window to give it, and may run on another display, which the box names.
    std::string text = kAlreadyRunningText;
    if (!running) {
        const std::string where = lock.ReadNote();
        if (!where.empty() && !wl::SameDisplay(where, wl::DisplayName())) text += " on display " + where;
    }
    constexpr const char* kCaption = "Already Running";
    constexpr unsigned kFlags = wl::MB_OK | wl::MB_ICONINFORMATION;
    if (running.foreign) wl::Sys().MessageBoxOver(running.foreign, text, kCaption, kFlags);
    else wl::Sys().MessageBox(nullptr, text, kCaption, kFlags);
    return false;
}
