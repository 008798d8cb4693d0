#include "world/world_window.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "shared/parameter_box.h"
#include "shared/program_values.h"
#include "shared/tooltip_step.h"
#include "shared/window_placement.h"
#include "platform/cursor.h"
#include "platform/cursor_clip.h"
#include "platform/keyboard.h"
#include "platform/dc.h"
#include "platform/services.h"
#include "support/date.h"
#include "support/panel.h"
#include "world/world_commands.h"
#include "world/world_overlays.h"

namespace {

// The view's pictures by number.
constexpr int kNightMap = 67;
constexpr int kDayMap = 68;
constexpr int kHomePicture = 72;
constexpr int kHomeMask = 73;

// While home is awaited the pointer keeps 25 pixels off the strips and 50 above the bottom.
constexpr int kHomeClipSide = 25;
constexpr int kHomeClipBottom = 50;

constexpr WorldFont kPromptFont{"MS Sans Serif", 14, 600, 1};
constexpr wl::Point kPromptAt{270, 10};
constexpr const char* kPrompt = "Click on the screen where HOME is for the current Time";

constexpr const char* kInfoCaption = "World View";
constexpr const char* kInfoText =
    "Set HOME to where you live and the screen will show approximate times throughout the world.  The plane and "
    "boat buttons are for amusement.  The cities button gives approximate locations of some of the worlds "
    "cities.  The Time Grid shows approximate time zones based on GMT.";

constexpr const char* kTimerErrorText = " timer error. ";
constexpr const char* kTimerErrorCaption = " Possible problem running the program";
constexpr const char* kNoTimerText =
    "multi media failure - unable to create a fast precision timer. It is possible this machine may not be fast "
    "enough to run this window... Everything will work except for the plane flying.";
constexpr const char* kNoTimerCaption = " SORRY ";

// The two overlay flags are compared for equality with these values, so anything else, such as the
// 0 set when hiding, counts as hidden.
constexpr int kCitiesShown = 99;
constexpr int kGridShown = 1;

constexpr wl::Color kBlack = wl::Rgb(0, 0, 0);

wl::FontRequest ViewFont(const WorldFont& f) {
    wl::FontRequest request = wl::FontRequest::Of(f.face, f.height, f.weight, kWorldFontPitchAndFamily);
    request.charSet = f.charSet;
    return request;
}

// A line written over the map ends a pixel inside its right edge: should the face at hand be
// wider than the one the positions were set for, the line's font steps down until it does.
wl::Font OverMapFont(const WorldFont& f, wl::Point at, const char* text) {
    constexpr int kSmallestHeight = 8;
    return wl::Font::Fitting(ViewFont(f), {{text, kMapLeft + kMapWidth - 1 - at.x}}, kSmallestHeight);
}

}  // namespace

// These are the three fonts ComposeView selects. The city, grid and prompt fonts are left out
// because they are needed only on request; a font newly used in ComposeView belongs here too.
std::vector<wl::FontRequest> WorldViewFonts() {
    return {ViewFont(kHourLabelFont), ViewFont(kHomeTimeFont), ViewFont(kDisclaimerFont)};
}

namespace {

void Info(wl::Window* owner, const char* text, const char* caption) {
    wl::Sys().MessageBox(owner, text, caption, wl::MB_OK | wl::MB_ICONINFORMATION);
}

}  // namespace

TWorldWin::TWorldWin(wl::Window* parent, PlaneRandom random) : TBaseWorld(parent), random_(std::move(random)) {}

// Covers a window that goes away without CanClose having run, such as the one PrepareOutOfSight
// makes.
TWorldWin::~TWorldWin() { StopPlaneTimer(); }

const wl::ResponseTableBase* TWorldWin::Responses() const {
    static const wl::ResponseTable<TWorldWin> table(nullptr, {
        wl::OnMouse(wl::Msg::LButtonUp, &TWorldWin::EvLButtonUp),
        wl::OnTimer(&TWorldWin::EvTimer),
        wl::OnMessage(wl::Msg::User, &TWorldWin::EvPlaneTick, kPlaneTickMessage),
        wl::OnCommand(CM_WORLD_CLOSE, &TWorldWin::CmClose),
        wl::OnCommand(CM_START_PLANE, &TWorldWin::CmStartPlane),
        wl::OnCommand(CM_STOP_PLANE, &TWorldWin::CmStopPlane),
        wl::OnCommand(CM_START_BOAT, &TWorldWin::CmStartBoat),
        wl::OnCommand(CM_STOP_BOAT, &TWorldWin::CmStopBoat),
        wl::OnCommand(CM_SHOW_CITIES, &TWorldWin::CmShowCities),
        wl::OnCommand(CM_HIDE_CITIES, &TWorldWin::CmHideCities),
        wl::OnCommand(CM_SHOW_GRID, &TWorldWin::CmShowGrid),
        wl::OnCommand(CM_HIDE_GRID, &TWorldWin::CmHideGrid),
        wl::OnCommand(CM_WORLD_INFO, &TWorldWin::CmInfo),
        wl::OnCommand(CM_SET_HOME, &TWorldWin::CmSetHome),
        wl::OnKey(&TWorldWin::EvKey),
        wl::OnMessage(wl::Msg::SetFocus, &TWorldWin::EvFocus),
        wl::OnMessage(wl::Msg::KillFocus, &TWorldWin::EvFocus),
    });
    return &table;
}

// ---- Set-up and close ---------------------------------------------------------------------

void TWorldWin::SetupWindow() {
    TBaseWorld::SetupWindow();
    UseKeys(*this, kWorldKeys);
    citiesShown_ = 0;
    gridShown_ = 0;
    savedClip_ = wl::GetClipCursor();
    MakeBitmaps();
    clickPending_ = 0;
    paintCount_ = 0;
    Program().worldOpen = kOpen;
    sunriseLine_ = 0;
    plane_ = PlaneState{};
    boat_ = BoatState{};
    if (!random_) random_ = MakePlaneRandom(static_cast<unsigned>(wl::Sys().CalendarTime()));
    home_ = {kHomeStartX, kHomeStartY};
    SetTabFocus(true);
    wl::DescribeToReaders(*this, "World map", wl::ContentRole::Picture);
    TooltipStep(tooltipFlag_);
    StartPlaneTimer();
}

void TWorldWin::MakeBitmaps() {
    backBuffer_ = std::make_unique<wl::Bitmap>(kBackBufferSize.cx, kBackBufferSize.cy);
    scratch_ = std::make_unique<wl::Bitmap>(kScratchSize.cx, kScratchSize.cy);
    LoadPictures();
}

// The first opening in a process met the view's code, its pictures' resource data and the
// toolkit's paths for them for the first time (page faults on the program's pages, symbols
// bound, first-time set-up): composed once out of sight, the pictures read and let go again,
// they are ready when the view first opens, as they are when it opens again.
void TWorldWin::PrepareOutOfSight() {
    // SetupWindow is never run for this object, so it has no timer and uses the starting home.
    // MakeBitmaps has to come first because ComposeView uses the back buffer without checking it.
    TWorldWin view(nullptr);
    view.MakeBitmaps();
    view.ComposeView();
}

void TWorldWin::LoadPictures() {
    // The maps are copied from only when the view is composed, not at each step: they keep the
    // 8 bits a pixel they are stored with.
    for (int id : {kNightMap, kDayMap})
        pictures_[id] = std::make_unique<wl::Bitmap>(wl::Bitmap::FromResource(id, wl::Bitmap::Pixels::AsStored));
    std::initializer_list<int> fixed = {kHomePicture, kHomeMask};
    // An entry is stored even when the resource cannot be read; Picture turns such a null bitmap
    // into nullptr. Loading a number twice simply replaces the earlier entry.
    auto load = [this](int id) {
        wl::Bitmap picture = wl::Bitmap::FromResource(id);
        // Converted once here, so that no step pays for it.
        if (!picture.IsNull()) picture = wl::Bitmap(picture.Image().convertToFormat(QImage::Format_RGB32));
        pictures_[id] = std::make_unique<wl::Bitmap>(std::move(picture));
    };
    for (int id : fixed) load(id);
    for (const PlaneHeading& h : kPlaneHeadings) {
        load(h.picture);
        load(h.mask);
    }
    for (const BoatHeading& h : kBoatHeadings) {
        load(h.picture);
        load(h.mask);
    }
}

// Gives nullptr both for an unknown number and for a picture that failed to load, so callers need
// one test. The map keeps ownership: the pointer is good only until ReleaseBitmaps or a reload of
// that number.
wl::Bitmap* TWorldWin::Picture(int id) const {
    const auto it = pictures_.find(id);
    return it == pictures_.end() || it->second->IsNull() ? nullptr : it->second.get();
}

bool TWorldWin::CanClose() {
    Program().worldOpen = kClosed;
    plane_.running = kAnimationNotRunning;
    closed_ = true;
    KillTimer(kBoatTimerId);
    StopPlaneTimer();
    if (clickPending_ == kOpen) EndHomeClick();
    ReleaseBitmaps();
    RaiseKeepingPlace(kDesktopCaption);
    return true;
}

// An empty backBuffer_ is also the sign that RedrawWorld, Paint and the overlay and sprite drawing
// test before they touch anything.
void TWorldWin::ReleaseBitmaps() {
    backBuffer_.reset();
    scratch_.reset();
    pictures_.clear();
}

void TWorldWin::CmClose() {
    // The result can be ignored because CanClose always returns true.
    CanClose();
    // The frame closes itself once its client is gone.
    Destroy();
}

// ---- Composing the view -------------------------------------------------------------------

void TWorldWin::RedrawWorld() {
    if (!backBuffer_) return;
    if (param::WholeRecordRead(param::ReadRecord(record_)))
        home_ = {param::GetInt(record_, param::kHomeX), param::GetInt(record_, param::kHomeY)};
    ComposeView();

    if (gridShown_ == kGridShown) DrawTimeGrid();
    if (citiesShown_ == kCitiesShown) DrawCityLabels();
    if (boat_.running == kAnimationRunning) StepBoat();
    if (plane_.running == kAnimationRunning) StepPlane();

    // Covers the sprites just drawn until their next step.
    if (!IsCreated()) return;
    wl::ClientDC window(*this);
    {
        wl::MemoryDC back(*backBuffer_);
        window.BitBlt(0, 0, kWorldSurfaceSize.cx, kWorldSurfaceSize.cy, back, 0, 0);
    }
    ShowViewMark(window, true);
}

void TWorldWin::ComposeView() {
    wl::Bitmap* night = Picture(kNightMap);
    wl::Bitmap* day = Picture(kDayMap);
    const wl::LocalTime now = wl::Sys().Now();
    WorldClock clock{now.hour, now.minute};
    CurrentDate(clock.day, clock.month, clock.year);
    const WorldLayout layout = ComputeWorldLayout(home_.x, clock);
    sunriseLine_ = layout.sunriseLine;
    const wl::Font labelFont(ViewFont(kHourLabelFont));
    const wl::Font homeTimeFont(ViewFont(kHomeTimeFont));
    // Its text, face and place never change: fitted once.
    if (!disclaimerFont_) disclaimerFont_ = OverMapFont(kDisclaimerFont, kDisclaimerAt, kDisclaimer);
    const wl::Font& disclaimerFont = *disclaimerFont_;
    wl::MemoryDC back(*backBuffer_);
    back.SelectFont(&labelFont);
    back.SetBkMode(wl::BkMode::Transparent);
    back.SetTextColor(kBlack);
    if (night) {
        wl::MemoryDC map(*night);
        back.BitBlt(kMapLeft, 0, kMapWidth, kMapHeight, map, 0, 0);
    }
    if (day) {
        wl::MemoryDC map(*day);
        for (const DaySpan& span : layout.daySpans)
            back.BitBlt(span.mapX + kMapLeft, 0, span.width, kMapHeight, map, span.mapX, 0);
    }

    for (const WorldPanel& panel : kWorldPanels)
        DrawPanel(back, panel.rect.left, panel.rect.top, panel.rect.right, panel.rect.bottom, panel.mode);

    back.SelectPen(wl::Pen{wl::PenStyle::Solid, 1, kBlack});
    for (int band : HourLabelOrder(layout.home.band)) {
        const HourLabel& label = layout.labels[band];
        if (!label.drawn) continue;
        back.SetTextColor(label.colour);
        back.TextOut(label.textAt.x, label.textAt.y, label.text);
        back.MoveTo(label.tickFrom.x, label.tickFrom.y);
        back.LineTo(label.tickTo.x, label.tickTo.y);
    }
    for (const PlacedText* name : {&layout.earlierDayName, &layout.laterDayName}) {
        back.SetTextColor(name->colour);
        back.TextOut(name->at.x, name->at.y, name->text);
    }

    back.SetTextColor(kCyan);
    back.SelectFont(&homeTimeFont);
    back.TextOut(kHomeTimeAt.x, kHomeTimeAt.y, layout.homeTime);
    if (layout.homeTime != homeTime_) {
        homeTime_ = layout.homeTime;
        if (IsCreated()) wl::ContentChanged(*this);
    }
    back.SelectFont(&disclaimerFont);
    back.TextOut(kDisclaimerAt.x, kDisclaimerAt.y, kDisclaimer);
    back.SelectFont(nullptr);

    DrawHomeMarker(back);
}

void TWorldWin::DrawHomeMarker(wl::DC& back) {
    wl::Bitmap* picture = Picture(kHomePicture);
    wl::Bitmap* mask = Picture(kHomeMask);
    if (!picture || !mask) return;
    // A damaged file may hold any position: a house that would not touch the picture is not
    // drawn, and its place is worked out where it cannot overflow.
    const std::int64_t left = std::int64_t{home_.x} + kMapLeft;
    // Partly visible markers pass. With a buffer 380 high, y 379 still shows one row, while y 380
    // shows none and is skipped.
    if (left <= -kMarkerSize || left >= kBackBufferSize.cx || home_.y <= -kMarkerSize || home_.y >= kBackBufferSize.cy)
        return;
    const wl::Point at{static_cast<int>(left), home_.y};
    wl::MemoryDC scratch(*scratch_);
    wl::MemoryDC maskDC(*mask);
    wl::MemoryDC pictureDC(*picture);
    scratch.BitBlt(0, 0, kMarkerSize, kMarkerSize, back, at.x, at.y);
    // The mask is ANDed first, so its black pixels clear the background and its white ones keep
    // it; the picture is then ORed into the cleared part. Working in scratch_ means the back
    // buffer receives only the finished square.
    scratch.BitBlt(0, 0, kMarkerSize, kMarkerSize, maskDC, 0, 0, wl::Rop::SrcAnd);
    scratch.BitBlt(0, 0, kMarkerSize, kMarkerSize, pictureDC, 0, 0, wl::Rop::SrcPaint);
    back.BitBlt(at.x, at.y, kMarkerSize, kMarkerSize, scratch, 0, 0);
}

void TWorldWin::Paint(wl::DC& dc, bool, const wl::Rect&) {
    ++paintCount_;
    if (paintCount_ == 1) {
        RedrawWorld();
        return;
    }
    if (!backBuffer_) return;
    {
        wl::MemoryDC back(*backBuffer_);
        dc.BitBlt(0, 0, kWorldSurfaceSize.cx, kWorldSurfaceSize.cy, back, 0, 0);
    }
    ShowViewMark(dc, true);
    if (plane_.running == kAnimationRunning) StepPlane();
    if (citiesShown_ == kCitiesShown) DrawCityLabels();
}

void TWorldWin::DrawCityLabels() {
    if (!backBuffer_ || !IsCreated()) return;
    const wl::Font font(ViewFont(kCityLabelFont));
    wl::ClientDC window(*this);
    wl::MemoryDC back(*backBuffer_);
    back.SelectFont(&font);
    back.SetBkMode(wl::BkMode::Opaque);
    back.SetBkColor(kCityBackColour);
    back.SetTextColor(kCityTextColour);
    // The text goes into the buffer, but only each label's box is copied to the window, which
    // leaves sprites outside the boxes undisturbed.
    for (const CityLabel& city : kCityLabels) {
        back.TextOut(city.textAt.x, city.textAt.y, city.name);
        const wl::Rect& box = city.box;
        window.BitBlt(box.left, box.top, box.Width(), box.Height(), back, box.left, box.top);
    }
    back.SelectFont(nullptr);
}

void TWorldWin::DrawTimeGrid() {
    if (!backBuffer_ || !IsCreated()) return;
    const wl::Font font(ViewFont(kTimeGridFont));
    wl::ClientDC window(*this);
    wl::MemoryDC back(*backBuffer_);
    // Both DCs get the same settings and the same strokes, so the window shows the grid at once
    // without a full copy that would wipe the sprites.
    for (wl::DC* dc : {static_cast<wl::DC*>(&back), static_cast<wl::DC*>(&window)}) {
        dc->SelectPen(wl::Pen{wl::PenStyle::Dot, 1, kGridColour});
        dc->SelectFont(&font);
        dc->SetBkMode(wl::BkMode::Transparent);
        dc->SetTextColor(kGridColour);
    }
    for (const GridZone& zone : TimeGrid()) {
        for (wl::DC* dc : {static_cast<wl::DC*>(&back), static_cast<wl::DC*>(&window)}) {
            dc->MoveTo(zone.lineX, zone.top);
            dc->LineTo(zone.lineX, zone.bottom);
            dc->TextOut(zone.textAt.x, zone.textAt.y, zone.text);
        }
    }
    back.SelectFont(nullptr);
    window.SelectFont(nullptr);
}

// ---- The plane and the boat ------------------------------------------------------------------

void TWorldWin::DrawSpriteCell(const SpriteCell& cell) {
    if (cell.action == CellAction::None || !backBuffer_ || !IsCreated()) return;
    // The whole cell comes from the back buffer, so whatever the picture and mask leave out
    // of it shows the background.
    const int size = cell.cell.Width();
    wl::ClientDC window(*this);
    wl::MemoryDC back(*backBuffer_);
    wl::MemoryDC scratch(*scratch_);
    scratch.BitBlt(0, 0, size, size, back, cell.cell.left, cell.cell.top);
    // For any other action the plain background goes to the window, which erases the sprite. The
    // same happens when the mask or picture is missing.
    if (cell.action == CellAction::Draw) {
        wl::Bitmap* mask = Picture(cell.mask);
        wl::Bitmap* picture = Picture(cell.picture);
        if (mask && picture) {
            wl::MemoryDC maskDC(*mask);
            wl::MemoryDC pictureDC(*picture);
            scratch.BitBlt(0, 0, mask->Width(), mask->Height(), maskDC, 0, 0, wl::Rop::SrcAnd);
            scratch.BitBlt(0, 0, picture->Width(), picture->Height(), pictureDC, 0, 0, wl::Rop::SrcPaint);
        }
    }
    window.BitBlt(cell.cell.left, cell.cell.top, size, size, scratch, 0, 0);
}

void TWorldWin::PlaneTick() { StepPlane(); }

// Once the window has closed nothing moves, whoever asks.
void TWorldWin::StepPlane() {
    if (closed_) return;
    // The leading colons reach the free function, which advances plane_ and returns the cell to
    // show; without them the call would name this member. The step may end the flight, so the
    // timer's sleep is settled afterwards.
    DrawSpriteCell(::StepPlane(plane_, random_));
    SleepUnlessPlaneFlies();
}

void TWorldWin::StepBoat() {
    if (closed_) return;
    const BoatStep step = ::StepBoat(boat_);
    DrawSpriteCell(step.cell);
    // The step itself says when the boat's timer is no longer needed, after its last cell has been
    // shown.
    if (step.stopTimer) KillTimer(kBoatTimerId);
}

void TWorldWin::EvPlaneTick(const wl::Message&) {
    // A tick already on its way when the window closed finds nothing to move.
    if (closed_) return;
    PlaneTick();
}

void TWorldWin::EvTimer(int timerId) {
    if (timerId == kBoatTimerId) StepBoat();
}

void TWorldWin::StartPlaneTimer() {
    // The layer's timer keeps any period in its range; outside it the query counts as failed.
    const wl::TimerCaps caps = wl::GetTimerCaps();
    // Only a warning: the timer is still started below. With a minimum of 25 ms, for example, the
    // 20 ms period brings up the message and the start is tried all the same.
    if (kPlaneTickMs < caps.minPeriodMs || kPlaneTickMs > caps.maxPeriodMs)
        Info(this, kTimerErrorText, kTimerErrorCaption);
    if (planeTimer_.Running()) return;
    wl::Message tick;
    tick.kind = wl::Msg::User;
    tick.id = kPlaneTickMessage;
    // Asleep until a plane flies, which none does at set-up.
    if (!planeTimer_.Start(kPlaneTickMs, Handle(), tick, !PlaneFlies())) Info(this, kNoTimerText, kNoTimerCaption);
}

// Both conditions count for the timer: a running plane with a negative code lets it sleep.
// RedrawWorld and Paint test only the running flag, so they still step such a plane, and that step
// wakes the timer if the code has become 0 or more.
bool TWorldWin::PlaneFlies() const { return plane_.running == kAnimationRunning && plane_.code >= 0; }

void TWorldWin::StopPlaneTimer() { planeTimer_.Stop(); }

// A tick without a flying plane does nothing, so the event loop need not wake 50 times a
// second while none flies.
void TWorldWin::SleepUnlessPlaneFlies() { planeTimer_.SetSleeping(!PlaneFlies()); }

void TWorldWin::CmStartPlane() {
    // The state has to change first, because the next call reads it to decide whether to wake the
    // timer.
    StartPlane(plane_);
    SleepUnlessPlaneFlies();
}

// The timer is not put to sleep here. If it is awake, its next tick runs one more step, which then
// settles the sleep from the new state.
void TWorldWin::CmStopPlane() { StopPlane(plane_); }

void TWorldWin::CmStartBoat() {
    // A failure to start the timer goes unnoticed: the boat then moves at full redraws only.
    if (StartBoat(boat_)) SetTimer(kBoatTimerId, kBoatTimerMs);
}

// Changes the state only; the timer runs on until a later StepBoat reports that it can stop.
void TWorldWin::CmStopBoat() { StopBoat(boat_); }

// ---- The overlays, the information and home ------------------------------------------------

void TWorldWin::CmShowCities() {
    citiesShown_ = kCitiesShown;
    DrawCityLabels();
    wl::ContentChanged(*this);
}

void TWorldWin::CmHideCities() {
    citiesShown_ = 0;
    RedrawWorld();
    wl::ContentChanged(*this);
}

void TWorldWin::CmShowGrid() {
    gridShown_ = kGridShown;
    // Drawn over what is there, including city labels; the next RedrawWorld puts the labels back
    // on top.
    DrawTimeGrid();
}

void TWorldWin::CmHideGrid() {
    gridShown_ = 0;
    RedrawWorld();
}

void TWorldWin::CmInfo() { Info(this, kInfoText, kInfoCaption); }

void TWorldWin::CmSetHome() {
    if (!IsCreated()) return;
    {
        const wl::Font font = OverMapFont(kPromptFont, kPromptAt, kPrompt);
        wl::ClientDC window(*this);
        window.SelectFont(&font);
        window.SetBkMode(wl::BkMode::Transparent);
        window.SetTextColor(kCyan);
        window.TextOut(kPromptAt.x, kPromptAt.y, kPrompt);
        window.SelectFont(nullptr);
    }
    const wl::Rect r = GetWindowRect();
    wl::ClipCursor({r.left + kHomeClipSide, r.top, r.right - kHomeClipSide, r.bottom - kHomeClipBottom});
    clickPending_ = kOpen;
    SetCapture(wl::SystemCursor::Cross);
    // The keys move the held pointer from here on, wherever the focus was.
    SetFocus();
    wl::ContentChanged(*this);
}

void TWorldWin::EvLButtonUp(wl::Point p) {
    if (clickPending_ != kOpen) return;
    EndHomeClick();
    // The button-up's place is where the pointer is, relative to the window.
    home_ = HomeForClick(p);
    const wl::Point home = home_;
    const param::ReadStatus status = param::UpdateOrCreate(
        record_,
        [home](param::Record& r) {
            param::SetInt(r, param::kHomeX, home.x);
            param::SetInt(r, param::kHomeY, home.y);
        },
        /*writeEvenIfShort=*/true);
    if (!param::WholeRecordRead(status)) ShowNewParameterFileBox(this);
    RedrawWorld();
    wl::ContentChanged(*this);
}

// ---- The keyboard ---------------------------------------------------------------------------

void TWorldWin::EvKey(int key, unsigned modifiers) {
    if (clickPending_ != kOpen) return;
    const int step = (modifiers & wl::MK_SHIFT_HELD) ? 10 : 1;
    wl::Point move{};
    switch (key) {
        case wl::VK_LEFT: move.x = -step; break;
        case wl::VK_RIGHT: move.x = step; break;
        case wl::VK_UP: move.y = -step; break;
        case wl::VK_DOWN: move.y = step; break;
        case wl::VK_RETURN: {
            // Home is set where the pointer stands, as a click there would set it.
            const wl::Point at = wl::GetCursorPos(), origin = ClientToScreen({0, 0});
            EvLButtonUp({at.x - origin.x, at.y - origin.y});
            return;
        }
        case wl::VK_ESCAPE: GiveUpHome(); return;
        default: return;
    }
    // The pointer stays inside the area it is held to.
    const wl::Rect held = wl::GetClipCursor();
    const wl::Point at = wl::GetCursorPos();
    wl::SetCursorPos(std::clamp(at.x + move.x, held.left, held.right - 1),
                     std::clamp(at.y + move.y, held.top, held.bottom - 1));
}

void TWorldWin::EndHomeClick() {
    ReleaseCapture();
    wl::ClipCursor(savedClip_);
    clickPending_ = 0;
}

// As closing the window would: the pointer freed, home as it was; the prompt goes.
void TWorldWin::GiveUpHome() {
    EndHomeClick();
    Invalidate(false);
    wl::ContentChanged(*this);
}

void TWorldWin::EvFocus(const wl::Message&) {
    if (!backBuffer_ || !IsCreated()) return;
    wl::ClientDC window(*this);
    ShowViewMark(window, false);
}

void TWorldWin::ShowViewMark(wl::DC& window, bool overCopy) {
    // The mark's edges come back from the back buffer, unless the view was just copied whole.
    if (!overCopy && backBuffer_) {
        wl::MemoryDC back(*backBuffer_);
        const wl::Rect& m = kViewMark;
        window.BitBlt(m.left, m.top, m.Width(), 1, back, m.left, m.top);
        window.BitBlt(m.left, m.bottom - 1, m.Width(), 1, back, m.left, m.bottom - 1);
        window.BitBlt(m.left, m.top, 1, m.Height(), back, m.left, m.top);
        window.BitBlt(m.right - 1, m.top, 1, m.Height(), back, m.right - 1, m.top);
    }
    if (ShowsFocusMark()) window.DrawFocusRect(kViewMark);
}

std::vector<wl::AccessiblePart> TWorldWin::DescribeContent() const {
    using Kind = wl::AccessiblePart::Kind;
    std::vector<wl::AccessiblePart> parts;
    // The time a reader hears says what it is.
    const std::size_t digits = homeTime_.find_first_not_of(' ');
    const std::string homeTime = "Home time: " + (digits == std::string::npos ? std::string() : homeTime_.substr(digits));
    parts.push_back({Kind::Text, homeTime, wl::Rect::FromXYWH(kHomeTimeAt.x, kHomeTimeAt.y, 240, 20), 1, {}});
    if (clickPending_ == kOpen) parts.push_back({Kind::Text, kPrompt, wl::Rect::FromXYWH(kPromptAt.x, kPromptAt.y, 340, 18), 1, {}});
    if (citiesShown_ == kCitiesShown) {
        wl::AccessiblePart cities{Kind::List, "Cities", wl::Rect::FromXYWH(kMapLeft, 0, kMapWidth, kMapHeight), 1, {}};
        for (const CityLabel& city : kCityLabels) cities.cells.push_back({city.name, city.box, false});
        parts.push_back(std::move(cities));
    }
    return parts;
}
