/*
 * Keeps its state as dynamic properties on the widgets themselves: a top-level window carries the
 * flag that a key has been pressed in it, and a bar carries its mark and the button to enter it
 * at. An event filter on the application sets the window flag, which KeyboardCuesShown reads back.
 * FocusNextPart walks Qt's focus chain afresh on each call, folds the widgets of a marked bar into
 * one stop, and moves the focus to the stop before or after the present one, wrapping at the ends.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>


namespace wl {
namespace {

const char* const kCuesProperty = "wlKeyboardCues";
const char* const kBarProperty = "wlBar";
const char* const kEntryProperty = "wlBarEntry";

bool IsModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

// Told of the focused widget as a window's focus marks turn on.
void (*cuesShown)(QWidget* focus) = nullptr;

// Turns a window's focus marks on at its first key.
class CueWatcher final : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
        // Holding Shift or Ctrl for a mouse click must not turn the marks on.
        if (IsModifierOnly(static_cast<QKeyEvent*>(e)->key())) return false;
        QWidget* top = static_cast<QWidget*>(receiver)->window();
        if (top->property(kCuesProperty).toBool()) return false;
        // Set before the hook runs, so that KeyboardCuesShown already answers true inside it.
        top->setProperty(kCuesProperty, true);
        if (QWidget* focus = top->focusWidget()) {
            focus->update();
            if (cuesShown) cuesShown(focus);
        }
        return false;
    }
};

// The static's initialiser installs the filter once, on the first call; it needs the QApplication
// to exist, and keys pressed earlier go unnoticed.
void WatchCues() {
    static CueWatcher* watcher = [] {
        auto* w = new CueWatcher;
        qApp->installEventFilter(w);
        return w;
    }();
    (void)watcher;
}

bool TakesTabFocus(const QWidget* w, const QWidget* window) {
    return w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The stop a widget belongs to: the bar it lies on, or itself.
QWidget* StopOf(QWidget* w, const QWidget* window) {
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (p->property(kBarProperty).toBool()) return p;
    return w;
}

// The remembered button may since have been hidden, disabled or moved out of the bar; the bar's
// first widget in the chain then stands in.
QWidget* EntryOf(QWidget* stop, const std::vector<QWidget*>& chain, const QWidget* window) {
    if (!stop->property(kBarProperty).toBool()) return stop;
    auto* entry = qobject_cast<QWidget*>(stop->property(kEntryProperty).value<QObject*>());
    if (entry && stop->isAncestorOf(entry) && TakesTabFocus(entry, window)) return entry;
    for (QWidget* w : chain)
        if (StopOf(w, window) == stop) return w;
    return nullptr;
}

}  // namespace

void OnCuesShown(void (*hook)(QWidget* focus)) { cuesShown = hook; }

bool KeyboardCuesShown(const QWidget* widget) {
    WatchCues();
    return widget && widget->window()->property(kCuesProperty).toBool();
}

void MarkAsBar(QWidget* bar) {
    WatchCues();
    bar->setProperty(kBarProperty, true);
}

void SetBarEntry(QWidget* bar, QWidget* current) {
    bar->setProperty(kEntryProperty, QVariant::fromValue<QObject*>(current));
}

bool FocusNextPart(QWidget* window, bool next) {
    std::vector<QWidget*> chain;
    std::vector<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!TakesTabFocus(w, window)) continue;
        chain.push_back(w);
        QWidget* stop = StopOf(w, window);
        if (std::find(stops.begin(), stops.end(), stop) == stops.end()) stops.push_back(stop);
    }
    if (stops.empty()) return false;
    QWidget* focus = QApplication::focusWidget();
    const auto at = focus && focus->window() == window
                        ? std::find(stops.begin(), stops.end(), StopOf(focus, window))
                        : stops.end();
    const size_t count = stops.size();
    size_t to = 0;
    // Going back adds count - 1 instead of subtracting 1, which would wrap the unsigned index
    // below zero: from stop 0 of 3, (0 + 2) % 3 gives 2, the last.
    if (at == stops.end()) to = next ? 0 : count - 1;
    else to = (static_cast<size_t>(at - stops.begin()) + (next ? 1 : count - 1)) % count;
    QWidget* entry = EntryOf(stops[to], chain, window);
    if (!entry) return false;
    entry->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace wl
