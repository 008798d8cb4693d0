#include "platform/backing_store_bypass.h"

#include <algorithm>
#include <cstring>

#include <QBackingStore>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include "platform/screen_put.h"
#include "platform/widget_changes.h"

namespace wl {
namespace {

// How many windows are inside their paint.
int paintsRunning = 0;
// The bypasses whose puts are on the screen and not yet in the backing store.
std::vector<BackingStoreBypass*> unsettled;
// Copies an opaque surface into a paint device at an offset, the parts given in the device's
// coordinates; row by row when the device is an image of the same pixels.
void CopyInto(QPaintDevice& device, const QImage& surface, const QRegion& parts, QPoint offset) {
    if (device.devType() == QInternal::Image) {
        auto& image = static_cast<QImage&>(device);
        const bool samePixels = image.format() == QImage::Format_RGB32 ||
                                image.format() == QImage::Format_ARGB32_Premultiplied;
        if (samePixels && surface.format() == QImage::Format_RGB32) {
            for (const QRect& part : parts) {
                const QRect to = part & image.rect();
                const QRect from = to.translated(-offset) & surface.rect();
                for (int y = 0; y < from.height(); ++y)
                    std::memcpy(image.scanLine(to.top() + y) + to.left() * 4,
                                surface.constScanLine(from.top() + y) + from.left() * 4, from.width() * 4);
            }
            return;
        }
    }
    QPainter p(&device);
    for (const QRect& part : parts) p.drawImage(part, surface, part.translated(-offset));
}

}  // namespace

PaintRunning::PaintRunning() { ++paintsRunning; }
PaintRunning::~PaintRunning() { --paintsRunning; }
bool PaintRunning::Any() { return paintsRunning > 0; }

BackingStoreBypass::BackingStoreBypass(QWidget* const& widget, const QImage& surface)
    : widget_(widget), surface_(surface) {}

BackingStoreBypass::~BackingStoreBypass() { std::erase(unsettled, this); }

void BackingStoreBypass::FindWhatShows() {
    changes_ = WidgetLayoutChanges();
    foundFor_ = widget_;
    top_ = widget_->window();
    QWindow* native = top_->windowHandle();
    native_ = widget_->isVisible() && native && native->isExposed() && native->devicePixelRatio() == 1 &&
                      top_->backingStore()
                  ? native
                  : nullptr;
    // Only what shows of the window: its children and its parent's edges are left alone.
    region_ = widget_->visibleRegion();
    for (const QObject* o : widget_->children())
        if (o->isWidgetType()) {
            const auto* child = static_cast<const QWidget*>(o);
            if (child->isVisible() && !child->isWindow()) region_ -= child->geometry();
        }
    offset_ = widget_->mapTo(top_, QPoint(0, 0));
    bounds_ = region_.boundingRect();
    whole_ = region_.rectCount() == 1;
    store_ = top_->backingStore();
    nativeId_ = native_ ? native_->winId() : 0;
}

bool BackingStoreBypass::ShowAtOnce(const QRect& changed) {
    if (!widget_) return false;
    WatchWidgetChanges();
    BeforeLayoutChange(SettleAll);
    // Finding what shows takes longer than drawing a sprite's cell: it is found again only
    // after something that can change it.
    if (changes_ != WidgetLayoutChanges() || foundFor_ != widget_ || !top_) FindWhatShows();
    QWindow* native = native_;
    if (!native) return false;
    // A change small enough to put, of a window that shows whole, goes to the screen by itself.
    if (whole_ && changed.width() * changed.height() <= kPutOnScreenMaxPixels) {
        // A small change goes straight to the screen, and into the backing store only when Qt
        // is about to show or move what the store holds (see SettleAll): an animation's step
        // then costs its pixels and no bookkeeping of the toolkit's.
        const QRect part = changed & bounds_;
        if (part.isEmpty()) return true;
        if (PutOnScreen(native, nativeId_, surface_, part, part.topLeft() + offset_)) {
            if (unsettled_.isEmpty() && std::find(unsettled.begin(), unsettled.end(), this) == unsettled.end())
                unsettled.push_back(this);
            unsettled_ |= part;
            return true;
        }
    }
    Settle(true);
    const QRegion onTop = ShownOnTop(changed);
    if (onTop.isEmpty()) return true;
    // A larger change, or one of a window partly covered, goes into the top-level window's
    // backing store, which stays what Qt shows when the window is uncovered, and to the screen:
    // straight where it can, else through the backing store's own flush.
    CopyIntoStore(onTop);
    bool put = true;
    for (const QRect& part : onTop) put = put && PutOnScreen(native, surface_, part.translated(-offset_), part.topLeft());
    if (!put) store_->flush(onTop, native);
    return true;
}

void BackingStoreBypass::Settle(bool copy) {
    if (unsettled_.isEmpty()) return;
    const QRect part = unsettled_;
    unsettled_ = QRect();
    if (!widget_ || foundFor_ != widget_) return;
    QBackingStore* store = top_ ? top_->backingStore() : nullptr;
    QPaintDevice* device = store == store_ && store ? store->paintDevice() : nullptr;
    // Not into a store something is painting on, nor while any window paints.
    if (!copy || !device || device->paintingActive() || PaintRunning::Any()) {
        widget_->update(part);
        return;
    }
    const QRegion onTop = ShownOnTop(part);
    if (!onTop.isEmpty()) CopyIntoStore(onTop);
}

QRegion BackingStoreBypass::ShownOnTop(const QRect& part) const {
    // Most windows show whole: one rectangle, and no region to cut the part drawn from.
    return whole_ ? QRegion((part & bounds_).translated(offset_)) : (region_ & part).translated(offset_);
}

void BackingStoreBypass::CopyIntoStore(const QRegion& onTop) {
    store_->beginPaint(onTop);
    if (QPaintDevice* device = store_->paintDevice()) CopyInto(*device, surface_, onTop, offset_);
    store_->endPaint();
}

void BackingStoreBypass::SettleAll(QObject* receiver, QEvent::Type type) {
    if (unsettled.empty()) return;
    const bool moves = type == QEvent::Move || type == QEvent::Resize || type == QEvent::ParentChange ||
                       type == QEvent::WinIdChange || type == QEvent::PlatformSurface ||
                       type == QEvent::ScreenChangeInternal;
    const QWidget* moved = moves && receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    const std::vector<BackingStoreBypass*> bypasses = std::move(unsettled);
    unsettled.clear();
    for (BackingStoreBypass* b : bypasses) {
        // A window that has let go of its widget has nothing left to settle.
        if (!b->widget_) {
            b->unsettled_ = QRect();
            continue;
        }
        // Where the window itself or a window it lies in moves, the pixels go elsewhere in the
        // store (which Qt may already have moved): Qt paints them again there.
        const bool itMoves = (moves && !moved) || (moved && (moved == b->widget_ || moved->isAncestorOf(b->widget_)));
        b->Settle(!itMoves);
    }
}

}  // namespace wl
