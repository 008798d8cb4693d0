#pragma once
// The world time view's window: it composes the map, the day part, the hour labels, the day
// names, the home time and the home marker into a back buffer and copies it to the screen;
// lays the city labels and the time grid over it on request; lets the user pick home with a
// click and stores it in the Parameter file; and flies the plane and sails the boat straight
// onto the window, over the back buffer's pixels. The desktop redraws it every 30 seconds.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/parameter_file.h"
#include "platform/accessible_content.h"
#include "platform/gdi.h"
#include "platform/multimedia_timer.h"
#include "platform/window.h"
#include "world/boat.h"
#include "world/plane.h"
#include "world/world_time.h"

class TBaseWorld : public wl::Window {
public:
    using wl::Window::Window;
    const char* GetClassName() const override { return "Velmora_A"; }
    // A full recomposition, copied to the screen.
    virtual void RedrawWorld() {}
    // The multimedia timer's tick, handed over on the GUI thread.
    virtual void PlaneTick() {}
    // One step of the plane.
    virtual void StepPlane() {}
    // The window that opened this one.
    wl::WindowHandle opener = 0;
};

// The message the plane's timer sends the window, every 20 ms.
inline constexpr int kPlaneTickMessage = 1;
inline constexpr int kPlaneTickMs = 20;

// The fonts the view draws with as it opens.
std::vector<wl::FontRequest> WorldViewFonts();

class TWorldWin : public TBaseWorld, public wl::DescribesContent {
public:
    // The plane's north-west turns draw from `random`; without one, from a generator seeded
    // with the clock at set-up.
    explicit TWorldWin(wl::Window* parent, PlaneRandom random = {});
    ~TWorldWin() override;

    void SetupWindow() override;
    bool CanClose() override;
    void Paint(wl::DC& dc, bool erase, const wl::Rect& rect) override;
    const wl::ResponseTableBase* Responses() const override;

    void RedrawWorld() override;
    // Once in a process, while the desktop waits for the user: the view is composed out of
    // sight and everything it made let go, so that its first opening finds what it meets ready.
    // No window, file or program-wide value is touched.
    static void PrepareOutOfSight();
    void PlaneTick() override;
    void StepPlane() override;
    void StepBoat();
    // Writes the city labels into the back buffer and copies each label's box to the screen.
    void DrawCityLabels();
    // Draws the time grid into the back buffer and on the screen.
    void DrawTimeGrid();
    // The home time and the prompt as text, and the cities, when shown, as a list.
    std::vector<wl::AccessiblePart> DescribeContent() const override;
    // The view's focus mark: a dotted rectangle just inside the map.
    static constexpr wl::Rect kViewMark{kMapLeft + 1, 1, kMapLeft + kMapWidth - 1, kMapHeight - 1};
    bool HomeClickPending() const { return clickPending_ != 0; }

    static constexpr wl::Size kBackBufferSize{640, 380};
    static constexpr wl::Size kScratchSize{50, 40};

    // What the window holds, for tests and benchmarks.
    const wl::Bitmap* BackBuffer() const { return backBuffer_.get(); }
    wl::Point Home() const { return home_; }
    const PlaneState& Plane() const { return plane_; }
    const BoatState& Boat() const { return boat_; }
    bool PlaneTimerRunning() const { return planeTimer_.Running(); }
    bool PlaneTimerSleeping() const { return planeTimer_.Sleeping(); }
    bool PlaneTimerWatched() const { return planeTimer_.Watched(); }

private:
    void CmClose();
    void CmStartPlane();
    void CmStopPlane();
    void CmShowCities();
    void CmHideCities();
    void CmHideGrid();
    void CmShowGrid();
    void CmStartBoat();
    void CmStopBoat();
    void CmInfo();
    void CmSetHome();
    void EvLButtonUp(wl::Point p);
    void EvTimer(int timerId);
    void EvPlaneTick(const wl::Message&);
    void EvKey(int key, unsigned modifiers);
    void EvFocus(const wl::Message&);
    // Puts the focus mark on the window as the focus now asks, over what it shows.
    void ShowViewMark(wl::DC& window, bool overCopy);
    void GiveUpHome();
    // Lets go of the pointer held for the click that sets home.
    void EndHomeClick();

    void StartPlaneTimer();
    void StopPlaneTimer();
    bool PlaneFlies() const;
    void SleepUnlessPlaneFlies();
    void MakeBitmaps();
    void LoadPictures();
    // Composes the view in the back buffer for the home in use and the time now.
    void ComposeView();
    void ReleaseBitmaps();
    wl::Bitmap* Picture(int id) const;
    void DrawHomeMarker(wl::DC& back);
    // Shows a cell of the back buffer on the window, with the step's picture laid over it.
    void DrawSpriteCell(const SpriteCell& cell);

    param::Record record_ = param::NewRecord();
    wl::Point home_{kHomeStartX, kHomeStartY};
    PlaneState plane_;
    BoatState boat_;
    PlaneRandom random_;
    wl::MultimediaTimer planeTimer_;
    int clickPending_ = 0;  // 77 while the click that sets home is awaited
    std::string homeTime_;   // the home time text last composed
    wl::Rect savedClip_{};
    std::optional<wl::Font> disclaimerFont_;  // fitted at the first composing
    int paintCount_ = 0;
    int citiesShown_ = 0;  // 99 shown
    int gridShown_ = 0;    // 1 shown
    int sunriseLine_ = 0;
    bool closed_ = false;
    unsigned char tooltipFlag_ = 0;

    std::unique_ptr<wl::Bitmap> backBuffer_;
    std::unique_ptr<wl::Bitmap> scratch_;
    std::map<int, std::unique_ptr<wl::Bitmap>> pictures_;  // maps, marker and sprites by number
};
