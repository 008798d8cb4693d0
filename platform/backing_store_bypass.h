#pragma once
// Drawing made outside a paint, put on the screen at once past the toolkit's repaint: a small
// change straight to the X window (screen_put.h), and into the top-level window's backing store
// only when Qt is about to show or move what the store holds; a larger change, or one of a
// window partly covered, into the backing store and to the screen together. A window makes one
// the first time it draws outside a paint, and keeps what it found of where it shows until a
// widget of the program moves, is shown, hidden or restacked, or its window is exposed.

#include <cstdint>

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>

class QBackingStore;
class QObject;
class QWidget;
class QWindow;

namespace wl {

// Counts the windows inside their paint while one is alive: while any is, the backing store may
// be Qt's to paint on, and nothing goes past it.
class PaintRunning {
public:
    PaintRunning();
    ~PaintRunning();
    PaintRunning(const PaintRunning&) = delete;
    PaintRunning& operator=(const PaintRunning&) = delete;
    static bool Any();
};

class BackingStoreBypass {
public:
    // `widget` and `surface` are the window's own, read as they are at each call: its widget
    // (null once it has let go of it) and its retained pixels.
    BackingStoreBypass(QWidget* const& widget, const QImage& surface);
    ~BackingStoreBypass();
    BackingStoreBypass(const BackingStoreBypass&) = delete;
    BackingStoreBypass& operator=(const BackingStoreBypass&) = delete;

    // Puts the changed part of the surface on the screen now; false when Qt must repaint it.
    bool ShowAtOnce(const QRect& changed);
    // Whether the screen shows pixels of the window that its backing store does not hold yet.
    bool HoldsUnsettled() const { return !unsettled_.isEmpty(); }

private:
    // Finds again, after anything that can change it, what shows of the window.
    void FindWhatShows();
    // Brings the top-level window's backing store up to what was put straight on the screen:
    // copied into it, or, where it is no longer known where the pixels go, by having Qt repaint
    // them.
    void Settle(bool copy);
    // What of `part` (in the window's coordinates) shows, in the top-level window's coordinates.
    QRegion ShownOnTop(const QRect& part) const;
    // Copies the surface's pixels at `onTop` (in the top-level window's coordinates) into the
    // top-level window's backing store.
    void CopyIntoStore(const QRegion& onTop);
    static void SettleAll(QObject* receiver, QEvent::Type type);

    QWidget* const& widget_;
    const QImage& surface_;
    std::uint64_t changes_ = 0;  // the widget changes what shows was found at
    const QWidget* foundFor_ = nullptr;
    QPointer<QWindow> native_;  // null when the window cannot be drawn on this way
    std::uintptr_t nativeId_ = 0;
    QPointer<QWidget> top_;
    QRegion region_;  // in the window's coordinates, its children left out
    QPoint offset_;   // of the window in its top-level window
    QRect bounds_;    // of the region
    bool whole_ = false;  // the region is one rectangle
    QBackingStore* store_ = nullptr;  // the top-level window's, made and let go with its native window
    QRect unsettled_;  // on the screen, and not yet in the backing store
};

}  // namespace wl
