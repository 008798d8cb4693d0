#include "platform/stays_on_top.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include "platform/toplevel.h"

namespace wl {
namespace {

bool TopmostFrameShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<const OwnTopLevel*>(Window::FromWidget(w)); f && f->IsTopmost() && w->isVisible())
            return true;
    return false;
}

const char* const kLifted = "wlKeptAboveTopmost";

void Lift(QWidget& box) {
    if (box.property(kLifted).toBool()) return;
    box.setProperty(kLifted, true);
    // Asked once the window is mapped, as a window manager takes it for a mapped window; a
    // change of the widget's own flags would hide it and make it again.
    QTimer::singleShot(0, &box, [&box] {
        if (!box.isVisible()) return;
        AskToStayAbove(box);
        // A window manager may put it at the bottom of the windows kept above.
        box.raise();
    });
}

class BoxWatcher final : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        // Seen before the window is mapped: the window manager learns its state with the rest.
        if (e->type() == QEvent::Show && receiver->isWidgetType()) {
            auto* w = static_cast<QWidget*>(receiver);
            if (IsBox(*w) && TopmostFrameShown()) Lift(*w);
            // A frame that stays on top shown over boxes already open: they go above it too.
            if (auto* f = dynamic_cast<const OwnTopLevel*>(Window::FromWidget(w)); f && f->IsTopmost() && w->isWindow())
                for (QWidget* other : QApplication::topLevelWidgets())
                    if (other->isVisible() && IsBox(*other)) Lift(*other);
        }
        return false;
    }
};

}  // namespace

void KeepBoxesAboveTopmostFrames() {
    static BoxWatcher* watcher = [] {
        auto* w = new BoxWatcher;
        qApp->installEventFilter(w);
        return w;
    }();
    (void)watcher;
}

}  // namespace wl
