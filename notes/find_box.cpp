/*
 * Runs a small window that searches the notes for a word and hands a chosen day to the desktop.
 * Search fills hits_ and resets top_ and chosen_, which are indexes into hits_ and not screen
 * rows; painting, keys and clicks all work from these three. GoToChosen writes the day into the
 * program's shared hand-off values and then asks the desktop to show it. OpenFindBox makes the
 * window beside the notes book's frame or reuses the one already there.
 */
#include "notes/find_box.h"

#include <algorithm>

#include "shared/base_main.h"
#include "shared/program_values.h"
#include "shared/velmora_frames.h"
#include "notes/notes_file.h"
#include "platform/dc.h"
#include "platform/frame.h"
#include "platform/services.h"
#include "platform/toplevel.h"
#include "support/cp1252.h"
#include "support/date.h"

namespace {

constexpr wl::Rect kWordLine{8, 8, 372, 32};
constexpr wl::Point kStatusAt{8, 38};
constexpr int kListTop = 58;
constexpr int kRowHeight = 17;
// (232 - 58 - 4) / 17 gives 10 whole rows, the last ending at y 228; painting, scrolling and
// clicks all take their row count from here.
constexpr int kRows = (TFindWindow::kSize.cy - kListTop - 4) / kRowHeight;
constexpr wl::Color kText = wl::Rgb(0, 0, 0);
constexpr wl::Color kChosenText = wl::Rgb(255, 255, 255);
constexpr wl::Color kChosenGround = wl::Rgb(0, 0, 128);
constexpr wl::Color kGround = wl::Rgb(255, 255, 255);
constexpr int kGap = 4;  // between the box and the notes book

std::string FlagText(std::int32_t flag) {
    const std::string_view name = note::FlagName(flag);
    return note::Capitalised(name.empty() ? note::kNoFlagName : name);
}

// The text cut, with an ellipsis, to what fits in `width` pixels.
std::string Fitted(const wl::DC& dc, std::string text, int width) {
    if (dc.GetTextExtent(text).cx <= width) return text;
    const std::string ellipsis = "\xE2\x80\xA6";
    // The ellipsis is measured along with the text, since it takes room too. When not even one
    // character fits beside it, the text runs empty and the ellipsis is returned alone.
    while (!text.empty() && dc.GetTextExtent(text + ellipsis).cx > width) {
        // One character off the end: its continuation bytes, then its first byte.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
    return text + ellipsis;
}

// The line of the list for a hit: "Tuesday 22 December 2026  Blue  Dentist at ten", in UTF-8.
std::string FoundLine(const note::SearchHit& hit) {
    return LongDate(hit.day, hit.month, hit.year) + "  " + FlagText(hit.flag) + "  " + Cp1252ToUtf8(hit.line);
}

}  // namespace

TFindWindow::TFindWindow(wl::Window* parent)
    : wl::Window(parent),
      word_(new wl::Edit(this, kFindEditId, "", kWordLine.left, kWordLine.top, kWordLine.right - kWordLine.left,
                         kWordLine.bottom - kWordLine.top, static_cast<int>(note::kMaxTextLength), false)) {
    // Notes hold only what Windows-1252 can: nothing else could be found.
    word_->SetCharFilter(IsCp1252Representable, U'?');
    SetBackground(kGround);
}

TFindWindow::~TFindWindow() = default;

const wl::ResponseTableBase* TFindWindow::Responses() const {
    static const wl::ResponseTable<TFindWindow> table(nullptr, {
        wl::OnCommand(CM_FIND_ENTER, &TFindWindow::CmEnter),
        wl::OnCommand(CM_FIND_UP, &TFindWindow::CmUp),
        wl::OnCommand(CM_FIND_DOWN, &TFindWindow::CmDown),
        wl::OnCommand(CM_FIND_CLOSE, &TFindWindow::CmClose),
        wl::OnMessage(wl::Msg::LButtonDown, &TFindWindow::EvLButtonDown),
        wl::OnMessage(wl::Msg::LButtonDblClk, &TFindWindow::EvLButtonDblClk),
    });
    return &table;
}

void TFindWindow::SetupWindow() {
    wl::Window::SetupWindow();
    UseKeys(*this, kFindKeys);
    font_ = std::make_unique<wl::Font>(wl::Font::GuiFont(9));
    status_ = "Type a word and press Return.";
    word_->SetFocus();
}

std::vector<std::string> TFindWindow::ShownLines() const {
    std::vector<std::string> lines;
    for (int i = top_; i < static_cast<int>(hits_.size()) && i < top_ + kRows; ++i) lines.push_back(FoundLine(hits_[i]));
    return lines;
}

void TFindWindow::Paint(wl::DC& dc, bool, const wl::Rect&) {
    // The font is selected before anything else because Fitted measures with the one the context
    // holds; the previous font goes back at the end.
    const wl::Font* previous = font_ ? dc.SelectFont(font_.get()) : nullptr;
    dc.SetBkMode(wl::BkMode::Transparent);
    dc.FillRect({0, kStatusAt.y, kSize.cx, kSize.cy}, wl::Brush{kGround});
    dc.SetTextColor(kText);
    dc.TextOut(kStatusAt.x, kStatusAt.y, status_);
    const std::vector<std::string> lines = ShownLines();
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const int y = kListTop + row * kRowHeight;
        const bool chosen = top_ + row == chosen_;
        if (chosen) dc.FillRect({0, y, kSize.cx, y + kRowHeight}, wl::Brush{kChosenGround});
        dc.SetTextColor(chosen ? kChosenText : kText);
        dc.TextOut(kWordLine.left, y + 1, Fitted(dc, lines[row], kSize.cx - 2 * kWordLine.left));
    }
    if (previous) dc.SelectFont(previous);
}

void TFindWindow::Search() {
    const std::string word = Utf8ToCp1252(word_->GetText());
    const note::SearchResult result = note::SearchNotes(word);
    searched_ = word;
    searchedOnce_ = true;
    hits_ = result.hits;
    top_ = 0;
    chosen_ = hits_.empty() ? -1 : 0;
    // A failed read is reported before the empty cases, which would otherwise say that no note
    // holds the word.
    if (!result.ok) {
        status_ = "The notes cannot be read: " + result.reason + ".";
    } else if (word.empty()) {
        status_ = "Type a word and press Return.";
    } else if (hits_.empty()) {
        status_ = "No note holds \"" + word_->GetText() + "\".";
    } else {
        status_ = std::to_string(hits_.size()) + (hits_.size() == 1 ? " day" : " days") + ", newest first:";
    }
    Invalidate(false);
}

void TFindWindow::CmEnter() {
    // The first Return searches whatever the line holds; after that only a changed word does, so a
    // second Return goes to the chosen day. Both sides are compared as Windows-1252.
    if (!searchedOnce_ || Utf8ToCp1252(word_->GetText()) != searched_) {
        Search();
        return;
    }
    GoToChosen();
}

void TFindWindow::Choose(int row) {
    if (hits_.empty()) return;
    // Up on the first hit asks for -1 and stays at 0; Down on the last stays there. The list then
    // scrolls just far enough: with top_ 0, choosing hit 10 makes top_ 1 and shows hits 1 to 10.
    chosen_ = std::clamp(row, 0, static_cast<int>(hits_.size()) - 1);
    if (chosen_ < top_) top_ = chosen_;
    if (chosen_ >= top_ + kRows) top_ = chosen_ - kRows + 1;
    Invalidate(false);
}

// Gives an index into hits_, or -1 off the list: with top_ 3, y 80 is (80 - 58) / 17 = 1, so hit 4
// if there is one. Points above the list are turned away first, as the division rounds towards
// zero and would take y 50 for the first row.
int TFindWindow::RowAt(wl::Point p) const {
    if (p.y < kListTop) return -1;
    const int row = top_ + (p.y - kListTop) / kRowHeight;
    return row < static_cast<int>(hits_.size()) && row < top_ + kRows ? row : -1;
}

void TFindWindow::EvLButtonDown(const wl::Message& m) {
    if (const int row = RowAt(m.point); row >= 0) Choose(row);
}

void TFindWindow::EvLButtonDblClk(const wl::Message& m) {
    const int row = RowAt(m.point);
    if (row < 0) return;
    Choose(row);
    GoToChosen();
}

void TFindWindow::GoToChosen() {
    if (chosen_ < 0 || chosen_ >= static_cast<int>(hits_.size())) return;
    const note::SearchHit& hit = hits_[chosen_];
    ProgramValues& program = Program();
    // The date must be in place before ShowNotesForDate, which is passed no day.
    program.handOff.year = hit.year;
    program.handOff.month = hit.month;
    program.handOff.day = hit.day;
    if (auto* desktop = wl::WindowOf<TBaseMain>(program.desktop)) desktop->ShowNotesForDate();
}

void TFindWindow::CmClose() {
    if (wl::FrameWindow* frame = wl::FrameOf(*this)) frame->CloseWindow();
}

// An empty screen rectangle sets no limit, so the box goes on the right. On a screen from 0 to
// 1000, a box 388 wide opens at 504 for a book from 100 to 500, and at 108 for one from 500 to
// 800.
wl::Point FindBoxPlace(const wl::Rect& notes, const wl::Rect& screen, wl::Size box) {
    if (screen.right <= screen.left || notes.right + kGap + box.cx <= screen.right) return {notes.right + kGap, notes.top};
    if (notes.left - kGap - box.cx >= screen.left) return {notes.left - kGap - box.cx, notes.top};
    // Neither side has room: at the screen's right edge, over as little of the book as can be.
    return {std::max(screen.left, screen.right - box.cx), notes.top};
}

void OpenFindBox(wl::Window& notesWindow) {
    wl::FrameWindow* notesFrame = wl::FrameOf(notesWindow);
    if (!notesFrame) return;
    for (wl::Window* child : notesFrame->Children())
        if (auto* open = dynamic_cast<wl::FrameWindow*>(child); open && open->Title() == kFindCaption) {
            open->Show(true);
            if (auto* find = dynamic_cast<TFindWindow*>(open->Client())) find->WordLine().SetFocus();
            return;
        }
    auto* find = new TFindWindow(nullptr);
    auto* frame = new wl::FrameWindow(notesFrame, kFindCaption, find);
    frame->ModifyStyle(wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME, wl::WS_VISIBLE);
    // The placement works with the outer size, so the frame's share is added to the client size:
    // 388 by 262.
    const int width = TFindWindow::kSize.cx + 8, height = TFindWindow::kSize.cy + 30;
    const wl::Point at = FindBoxPlace(notesFrame->GetWindowRect(), wl::ScreenWorkArea(wl::TopLevel{}), {width, height});
    frame->SetInitialPlacement(at.x, at.y, width, height);
    frame->SetIconResource(2);
    frame->Create();
}
