#pragma once
// Counters of the changes to this program's widgets that what is known of them must follow: a
// drawing layer keeps what shows of a window until one of them moves, and a raise that would
// change nothing is left out only while the program has asked for no other stacking.

#include <cstdint>

#include <QEvent>

class QObject;

namespace wl {

// Starts counting, once per application; the counters only grow from then on.
void WatchWidgetChanges();

// Grows whenever any widget of the program may have changed what shows of it or of another
// inside its window: a move, a resize, shown or hidden, restacked, a child added or removed,
// a new parent, its window exposed or covered, a new native window or screen.
std::uint64_t WidgetLayoutChanges();

// Grows whenever a top-level window of the program is shown, hidden, restacked or changes its
// state (minimised, restored): the program's own requests that change what is on top.
std::uint64_t StackingRequests();

// Runs `hook` before the receiver of any event that WidgetLayoutChanges counts sees it (one hook
// for the program; the drawing layer's).
void BeforeLayoutChange(void (*hook)(QObject* receiver, QEvent::Type type));

}  // namespace wl
