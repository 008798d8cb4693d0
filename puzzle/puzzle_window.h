#pragma once
// The puzzle window: the 440 x 440 picture area of the puzzle's frame. A press grabs a piece,
// dragging draws it beside the pointer, the release exchanges it with the piece under the
// pointer; the bar starts boards of three sizes, shows the finished picture, lets the computer
// re-shuffle, saves and gets back the board, links the user's own picture or goes back to the
// default one, and explains itself. The board itself is puzzle_model's; the window performs
// the copies it asks for on its three surfaces: the window, the back buffer it repaints from,
// and the picture.

#include <cstdint>
#include <memory>
#include <string>

#include "shared/parameter_file.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/dib.h"
#include "platform/gdi.h"
#include "platform/accessible_content.h"
#include "platform/window.h"
#include "puzzle/board.h"
#include "puzzle/board_file.h"
#include "puzzle/draw_steps.h"
#include "puzzle/drag.h"
#include "puzzle/piece_cursor.h"
#include "puzzle/puzzle_pictures.h"
#include "puzzle/puzzle_values.h"

class TBasePuzzle : public wl::Window {
public:
    using wl::Window::Window;
    const char* GetClassName() const override { return "Velmora_A"; }
    virtual void DrawPicture() {}
    // The window that opened this one.
    wl::WindowHandle opener = 0;
};

class TPuzzleWin : public TBasePuzzle, public wl::DescribesContent {
public:
    explicit TPuzzleWin(wl::Window* parent);
    ~TPuzzleWin() override;

    bool CanClose() override;
    void Paint(wl::DC& dc, bool erase, const wl::Rect& rect) override;
    void SetupWindow() override;
    void DrawPicture() override;
    const wl::ResponseTableBase* Responses() const override;

    // Every cell of the board on the window and in the back buffer; the board is then in play.
    void DrawBoard();
    // The board as a table of cells named by their places and whether their pieces are home.
    std::vector<wl::AccessiblePart> DescribeContent() const override;

    static constexpr int kDragCursorId = 11002;

    // What the window shows and holds, for tests and for looking at it.
    const puzzle::PuzzleBoard& Board() const { return PuzzleValues().board; }
    const wl::Bitmap* BackBuffer() const { return backBuffer_.get(); }
    const PuzzlePictures& Pictures() const { return pictures_; }
    bool Dragging() const { return dragDC_ != nullptr; }
    const puzzle::PieceCursor& KeyCursor() const { return keyCursor_; }
    // The rectangle of a cell in window coordinates.
    wl::Rect CellRect(std::int32_t cell) const;

private:
    // Board commands.
    void CmEasy();
    void CmHard();
    void CmVeryHard();
    void CmFinishedPicture();
    void CmRandomMoves();
    void CmStopRandomMoves();
    void EvTimer(int timerId);
    // Mouse.
    void EvLButtonDown(wl::Point p);
    void EvMouseMove(wl::Point p);
    void EvLButtonUp(wl::Point p);
    // The Parameter file.
    void CmSave();
    void CmGetBack();
    // Pictures.
    void CmBoltIn();
    void CmOriginalPicture();
    void EvFirstPaintLoad(const wl::Message& m);
    // The rest.
    void CmInfo();
    void CmShutDown();
    // The keyboard.
    void EvKey(int key, unsigned modifiers);
    void EvFocus(const wl::Message&);
    void DrawKeyMarks(wl::DC& dc);

    void Shuffle(std::int32_t mode);
    void ShowFinishedPicture();
    // Carries out the board's copies and fills; the window's are made on `window`.
    void Perform(const puzzle::DrawList& steps, wl::DC& window);
    void Perform(const puzzle::DrawList& steps);
    // Ends a drag: the confinement of set-up back, the normal cursor, the mouse let go.
    void EndDrag();

    wl::Cursor dragCursor_;
    wl::Cursor normalCursor_;
    std::unique_ptr<wl::Bitmap> backBuffer_;
    param::Record paramRecord_{};
    PuzzlePictures pictures_{*this, paramRecord_, PuzzleValues()};
    std::int32_t firstPaint_ = 1;
    puzzle::Grab grab_;
    int lastX_ = 0;
    int lastY_ = 0;
    std::unique_ptr<wl::ClientDC> dragDC_;
    wl::Rect savedClip_{};
    unsigned char tooltipFlag_ = 0;
    puzzle::PieceCursor keyCursor_;
    std::int32_t keyCursorMode_ = puzzle::kEasy;  // the mode the cursor was last kept on
};
