#pragma once
// The calendar window: fifteen small months with markers for the flags of their notes; a left
// click on a month lays its detailed panel over the middle, a left click on a day there opens
// the notes window on that day, and the right button closes the panel. The bar moves the view
// a year back or forward, centres it on today, explains itself and closes the window. By
// keyboard a day cursor walks the fifteen months: Enter does what a click on its day does,
// Escape closes the panel.

#include <array>
#include <memory>

#include "calendar/calendar_layout.h"
#include "calendar/month_drawing.h"
#include "platform/accessible_content.h"
#include "shared/parameter_file.h"
#include "notes/notes_file.h"
#include "platform/gdi.h"
#include "platform/window.h"

class TBaseWindow : public wl::Window {
public:
    using wl::Window::Window;
    const char* GetClassName() const override { return "Velmora_A"; }
    // The window that opened this one.
    wl::WindowHandle opener = 0;
};

class TBaseCAL : public TBaseWindow {
public:
    using TBaseWindow::TBaseWindow;
    virtual void DrawYear() {}
};

class TCalenderWindow : public TBaseCAL, public wl::DescribesContent {
public:
    explicit TCalenderWindow(wl::Window* parent);
    ~TCalenderWindow() override;

    bool CanClose() override;
    void Paint(wl::DC& dc, bool erase, const wl::Rect& rect) override;
    void SetupWindow() override;
    const wl::ResponseTableBase* Responses() const override;
    void DrawYear() override;
    void PaintShown(wl::DC& dc) override;
    bool CanLetPixelsGo() override;
    // Draws the detailed month of a month box (1..15) on the detail canvas and shows the panel.
    void ShowMonthDetail(int box);
    // One table per month shown, its cells named by their long dates and flags.
    std::vector<wl::AccessiblePart> DescribeContent() const override;

    // View states.
    static constexpr int kNoDetailYet = 0;
    static constexpr int kDetailShown = 1;
    static constexpr int kDetailClosed = 777;

    // As large as what is ever copied from them: the year view's area and the month panel.
    static constexpr wl::Size kYearCanvasSize{640, 480};
    static constexpr wl::Size kDetailCanvasSize{kDetailPanel.Width(), kDetailPanel.Height()};

    // What the window shows and remembers, for tests and for looking at the pictures.
    int ViewState() const { return viewState_; }
    const MonthBoxTable& MonthBoxes() const { return monthBoxes_; }
    const DayBoxTable& DayBoxes() const { return dayBoxes_; }
    YearMonth CentreMonth() const { return centre_; }
    CalendarDay Cursor() const { return cursor_; }
    // Where the cursor's focus rectangle is drawn, in window coordinates.
    wl::Rect CursorMark() const;
    const wl::Bitmap* YearCanvas() const { return yearCanvas_.get(); }
    const wl::Bitmap* DetailCanvas() const { return detailCanvas_.get(); }

private:
    void CmClose();
    void CmYearBack();
    void CmYearForward();
    void CmCentre();
    void CmInfo();
    void EvLButtonUp(wl::Point p);
    void EvRButtonDown(wl::Point p);
    void EvActivate(const wl::Message& m);
    void EvKey(int key, unsigned modifiers);
    void EvFocus(const wl::Message& m);
    void MoveCursorTo(CalendarDay d);
    void EnterOnCursor();
    void HandDayToNotes(int day);

    void MonthClick(wl::Point p);
    void DayClick(wl::Point p);
    void ReadFlags();
    void ReadToday();
    void ReloadIfNotesChanged();
    MarkerBitmaps Markers() const;
    FlagBitmaps Flags() const;
    void ReleaseObjects();

    std::unique_ptr<wl::Bitmap> yearCanvas_;
    std::unique_ptr<wl::Bitmap> detailCanvas_;
    bool grownPastShown_ = false;
    std::array<std::unique_ptr<wl::Bitmap>, 4> opaqueFlags_;
    std::array<std::unique_ptr<wl::Bitmap>, 4> maskedFlags_;
    std::unique_ptr<wl::Bitmap> flagMask_;
    std::array<std::unique_ptr<wl::Bitmap>, 4> markers_;
    param::Record record_{};
    int paintCount_ = 0;

    CalendarDay today_;
    YearMonth centre_;
    CalendarDay cursor_;
    FlaggedList flagged_{};
    int flaggedCount_ = 0;
    FlagIndex flagIndex_;  // built from the list at every read
    MonthBoxTable monthBoxes_{};
    DayBoxTable dayBoxes_{};
    int viewState_ = kNoDetailYet;
    int rememberedBox_ = 0;
    int rightButtonSwitch_ = 0;
    unsigned char tooltipFlag_ = 0;
};
