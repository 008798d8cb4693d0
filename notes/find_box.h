#pragma once
// The find box of the notes book: a word typed in its line, and a list of every day whose note
// holds it, newest first, each as its long date, its flag and the line that matched. Return
// searches for a changed word and otherwise goes to the chosen day, as a double click on it
// does, the way a day clicked in the calendar is handed to the notes book.

#include <memory>
#include <string>
#include <vector>

#include "notes/notes_search.h"
#include "platform/accelerators.h"
#include "platform/edit.h"
#include "platform/gdi.h"
#include "platform/window.h"

inline constexpr const char* kFindCaption = "Find a Note";

enum FindCommand : int {
    CM_FIND_ENTER = 411,
    CM_FIND_UP = 412,
    CM_FIND_DOWN = 413,
    CM_FIND_CLOSE = 414,
};

inline constexpr int kFindEditId = 410;

inline constexpr wl::Accelerator kFindKeys[] = {
        {"Return", CM_FIND_ENTER}, {"Enter", CM_FIND_ENTER}, {"Up", CM_FIND_UP},
        {"Down", CM_FIND_DOWN},    {"Escape", CM_FIND_CLOSE}, {"Ctrl+W", CM_FIND_CLOSE},
};

class TFindWindow : public wl::Window {
public:
    explicit TFindWindow(wl::Window* parent);
    ~TFindWindow() override;

    void SetupWindow() override;
    void Paint(wl::DC& dc, bool erase, const wl::Rect& rect) override;
    const wl::ResponseTableBase* Responses() const override;
    const char* GetClassName() const override { return "Velmora_F"; }

    wl::Edit& WordLine() const { return *word_; }
    // What the list shows, line by line (UTF-8), and the line chosen, or -1.
    std::vector<std::string> ShownLines() const;
    int Chosen() const { return chosen_; }
    const std::string& Status() const { return status_; }
    // Searches the Notes file for the word in the line.
    void Search();

    // The window's client size; the list fills what the word line and the status leave.
    static constexpr wl::Size kSize{380, 232};

private:
    void CmEnter();
    void CmUp() { Choose(chosen_ - 1); }
    void CmDown() { Choose(chosen_ + 1); }
    void CmClose();
    void EvLButtonDown(const wl::Message& m);
    void EvLButtonDblClk(const wl::Message& m);

    int RowAt(wl::Point p) const;
    void Choose(int row);
    void GoToChosen();

    wl::Edit* word_;
    std::unique_ptr<wl::Font> font_;
    std::vector<note::SearchHit> hits_;
    std::string searched_;  // the word of the list shown, Windows-1252
    bool searchedOnce_ = false;
    std::string status_;
    int chosen_ = -1;
    int top_ = 0;  // the first hit the list shows
};

// Where the find box of outer size `box` opens: on the right of the notes book's frame, else on
// its left, else at the right edge of the screen's free area.
wl::Point FindBoxPlace(const wl::Rect& notes, const wl::Rect& screen, wl::Size box);

// Opens the find box beside the notes book's frame, or brings the open one to the front, its
// word line ready for typing. The box goes with the notes book.
void OpenFindBox(wl::Window& notesWindow);
