#include "platform/cursor_clip.h"

#include <optional>

#include <QGuiApplication>
#include <QScreen>

namespace wl {

namespace {

// The rectangle in force; the display itself is told through the platform's own means.
std::optional<Rect> clip;

Rect WholeScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->virtualGeometry() : QRect(0, 0, 640, 480);
    return Rect::FromXYWH(r.x(), r.y(), r.width(), r.height());
}

}  // namespace

void ClipCursor(const Rect& screenRect) {
    const Rect screen = WholeScreen();
    if (screenRect.left <= screen.left && screenRect.top <= screen.top && screenRect.right >= screen.right &&
        screenRect.bottom >= screen.bottom) {
        FreeCursor();
        return;
    }
    clip = screenRect;
}

void FreeCursor() { clip.reset(); }

Rect GetClipCursor() { return clip.value_or(WholeScreen()); }

}  // namespace wl
