#pragma once
// The desktop window: the client of the main frame. It paints the desktop panel, answers the
// desktop bar, opens or brings up the companion windows, tiles and cycles them, shrinks the
// main frame to its bar, and ticks the clock and the world view from its timers.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shared/base_main.h"
#include "shared/parameter_file.h"
#include "platform/gdi.h"

class TMainWin : public TBaseMain {
public:
    TMainWin();
    ~TMainWin() override;

    bool CanClose() override;
    void Paint(wl::DC& dc, bool erase, const wl::Rect& rect) override;
    const char* GetClassName() const override { return "Velmora_M"; }
    void SetupWindow() override;
    const wl::ResponseTableBase* Responses() const override;
    void ShowNotesForDate() override;

    // The desktop picture, 645 x 485, drawn anew for each call after the first (null after
    // CanClose).
    std::unique_ptr<wl::Bitmap> DesktopPicture();

    static constexpr int kPictureWidth = 645;
    static constexpr int kPictureHeight = 485;

private:
    void CmCloseDown();
    void CmBackground();
    void CmShrink();
    void CmCalendar();
    void CmClock();
    void CmWorld();
    void CmNotes();
    void CmPuzzle();
    void CmCycle();
    void CmStopCycle();
    void CmTile();
    void CmAbout();
    void CmHelp();
    void EvTimer(int timerId);

    void StartDrawingPicture();
    void WaitForPicture();
    void CycleStep();
    void KeepShrunkFrameHeight();
    void KeepTickAfterFullSecond();
    void EvPrepareCompanionText(const wl::Message&);
    void EvTellFilesNotMade(const wl::Message&);

    param::Record record_{};
    std::unique_ptr<wl::Bitmap> picture_;  // drawn while the frame is mapped, until first used
    bool showsPicture_ = false;
    unsigned char tooltipFlag_ = 1;
    bool painted_ = false;
    std::vector<std::string> notMade_;  // why a file the start makes could not be made
    bool tickRealigned_ = false;  // the clock's timer runs a shorter first period to the second
    std::thread pictureDrawing_;
};
