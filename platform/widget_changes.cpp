/*
 * An event filter on the application turns widget events into two running counts that other code
 * compares with a remembered value to tell whether what it cached still holds. Each layout event
 * first runs the hook, then moves the layout count; the stacking count moves as well if a
 * top-level widget is concerned.
 */
#include "platform/widget_changes.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace wl {
namespace {

// Starts at 1, so a cache whose remembered count is 0, as in a new ShownPart, never matches.
std::uint64_t layoutChanges = 1;
void (*beforeChange)(QObject*, QEvent::Type) = nullptr;
std::uint64_t stackingRequests = 1;

bool ChangesLayout(QEvent::Type type) {
    switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ZOrderChange:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ParentChange:
    case QEvent::Expose:
    case QEvent::WinIdChange:
    case QEvent::PlatformSurface:
    case QEvent::ScreenChangeInternal:
    case QEvent::WindowStateChange:
        return true;
    default:
        return false;
    }
}

// Each type here must also be in ChangesLayout, since eventFilter returns early on others.
bool ChangesStacking(QEvent::Type type) {
    return type == QEvent::Show || type == QEvent::Hide || type == QEvent::ZOrderChange ||
           type == QEvent::WindowStateChange;
}

// Sees every event of the application before its receiver does, and only counts.
class ChangeWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (!ChangesLayout(type)) return false;
        if (beforeChange) beforeChange(receiver, type);
        ++layoutChanges;
        // Receivers can be plain QObjects or QWindows, so the type check must precede the cast.
        if (ChangesStacking(type) && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow())
            ++stackingRequests;
        return false;
    }
};

}  // namespace

void WatchWidgetChanges() {
    static QPointer<QObject> watcher;
    static const QCoreApplication* watched = nullptr;
    // Callers may repeat this freely; the QPointer clears when the application deletes its
    // watcher, so a later application gets its own.
    if (!qApp || (watcher && watched == qApp)) return;
    watched = qApp;
    watcher = new ChangeWatcher(qApp);
    qApp->installEventFilter(watcher);
    // Nothing known before counting started can be trusted.
    ++layoutChanges;
    ++stackingRequests;
}

std::uint64_t WidgetLayoutChanges() { return layoutChanges; }

std::uint64_t StackingRequests() { return stackingRequests; }

// Replaces any earlier hook; null turns it off.
void BeforeLayoutChange(void (*hook)(QObject* receiver, QEvent::Type type)) { beforeChange = hook; }

}  // namespace wl
