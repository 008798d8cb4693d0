#pragma once
// The cursor the program shows, wherever the pointer is over its windows (and while a window
// has captured the mouse, wherever it is): made current by SetCursor until it is changed again,
// and the pointer's position on the screen.

#include <QCursor>

#include "platform/geometry.h"

namespace wl {

class Cursor {
public:
    // The standard arrow.
    Cursor() = default;
    static Cursor Arrow() { return Cursor(); }
    // The cursor resource of that number with its hot spot at `hotSpot` of its picture; the
    // arrow when there is none.
    static Cursor FromResource(int id, Point hotSpot);

    bool IsArrow() const { return id_ == 0; }
    // The resource number; 0 for the arrow.
    int ResourceId() const { return id_; }
    Point HotSpot() const { return hotSpot_; }
    const QCursor& Qt() const { return cursor_; }
    friend bool operator==(const Cursor& a, const Cursor& b) { return a.id_ == b.id_ && a.hotSpot_ == b.hotSpot_; }

private:
    int id_ = 0;
    Point hotSpot_{};
    QCursor cursor_{::Qt::ArrowCursor};
};

// Makes `cursor` current and returns the cursor that was current before, so that it can be put
// back.
Cursor SetCursor(const Cursor& cursor);
Cursor GetCursor();

// The pointer's position in screen pixels, and moving it there.
Point GetCursorPos();
void SetCursorPos(int x, int y);

}  // namespace wl
