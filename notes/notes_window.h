#pragma once
// The notes window: one day at a time, its note in the editor on the left and an info box with
// the weekday, the date and the day's flag on the right.

#include <array>
#include <memory>

#include "shared/parameter_file.h"
#include "notes/day_paging.h"
#include "notes/notes_edit.h"
#include "platform/gdi.h"
#include "platform/window.h"

class QWidget;

class TBaseEditWindow : public wl::Window {
public:
    using wl::Window::Window;
    const char* GetClassName() const override { return "Velmora_A"; }
};

class TEditWindow : public TBaseEditWindow, public NotesEditHost {
public:
    explicit TEditWindow(wl::Window* parent);
    ~TEditWindow() override;

    bool CanClose() override;
    void Paint(wl::DC& dc, bool erase, const wl::Rect& rect) override;
    void PaintShown(wl::DC& dc) override;
    void SetupWindow() override;
    const wl::ResponseTableBase* Responses() const override;

    TNOTESEdit& Editor() const { return *editor_; }

    // Shows another day. Typing the note does not hold yet is asked about first; false when the
    // user chose to stay on the shown day, or the save they asked for failed.
    bool GoToDay(DayMonthYear day);
    // Before the shown day or the window goes: asks whether to save typing the note does not
    // hold yet. True to go on.
    bool SettleUnsaved();
    // Puts the shown day's stored note and flag into the editor and the info box; the editor is
    // left alone when it holds the stored text already (after a save of all it held).
    void ShowStoredDay(bool intoEditor = true) override;
    // A character the note cannot hold was refused: the info box says so for a while.
    void SayRefused() override;
    // After a save or a removal: an open calendar shows the new flags.
    void TellCalendar() override;
    // Copies the flag of the shown colour to its place in the info box (nothing for others).
    void DrawFlag();
    void DrawFlagOn(wl::DC& dc);
    void DrawInfoBox(wl::DC& dc);

    static constexpr wl::Point kFlagAt{395, 57};

private:
    void CmClose();
    void CmFlagRed() { ChooseFlag(1); }
    void CmFlagBlue() { ChooseFlag(2); }
    void CmFlagGreen() { ChooseFlag(3); }
    void CmFlagPurple() { ChooseFlag(4); }
    void CmBackDay();
    void CmBackMonth();
    void CmForwardMonth();
    void CmForwardDay();
    void CmRemove();
    void EvActivate(const wl::Message& m);
    void CmFind();
    void EvRButtonDown(const wl::Message& m);
    void EvTakeHandOff(const wl::Message& m);
    void EvTimer(int timerId);

    void ChooseFlag(int colour);
    // What the info box shows, for screen readers.
    void TellInfoBox();
    void ReleaseObjects();

    TNOTESEdit* editor_;
    std::array<std::unique_ptr<wl::Bitmap>, 4> flags_;
    std::unique_ptr<wl::Font> font_;
    std::unique_ptr<wl::Font> refusedFont_;
    bool showsRefused_ = false;
    QWidget* infoLabel_ = nullptr;  // goes with the window's widget
    param::Record record_{};
    unsigned char tooltipFlag_ = 0;
};
