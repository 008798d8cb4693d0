#include "platform/cursor.h"

#include <QGuiApplication>
#include <QPixmap>

#include "platform/picture_read.h"

namespace wl {
namespace {

Cursor& Current() {
    static Cursor current;
    return current;
}
// True while the application's override cursor is one this layer set.
bool overriding = false;

}  // namespace

Cursor Cursor::FromResource(int id, Point hotSpot) {
    const QString path = QStringLiteral(":/cursors/%1.png").arg(id);
    const QPixmap picture = QPixmap::fromImage(ReadPicture(path, "png"));
    if (picture.isNull()) return Cursor();
    Cursor c;
    c.id_ = id;
    c.hotSpot_ = hotSpot;
    c.cursor_ = QCursor(picture, hotSpot.x, hotSpot.y);
    return c;
}

Cursor SetCursor(const Cursor& cursor) {
    Cursor previous = Current();
    Current() = cursor;
    // The arrow is what every window shows of its own; any other cursor overrides them all.
    if (cursor.IsArrow()) {
        if (overriding) QGuiApplication::restoreOverrideCursor();
        overriding = false;
    } else if (overriding) {
        QGuiApplication::changeOverrideCursor(cursor.Qt());
    } else {
        QGuiApplication::setOverrideCursor(cursor.Qt());
        overriding = true;
    }
    return previous;
}

Cursor GetCursor() { return Current(); }

Point GetCursorPos() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void SetCursorPos(int x, int y) { QCursor::setPos(x, y); }

}  // namespace wl
