/*
 * Turns key presses into frame commands. The tables hold one key list per frame handle plus one
 * list for the whole program, and setting either list first installs an application-wide event
 * filter. For each key press the filter finds the frame around the receiver, tries that frame's
 * list, then the program's, and runs the match. The same tables are read backwards, from command
 * to key, for the names that accessibility reports.
 */
#include "platform/accelerators.h"

#include <map>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include "platform/accessibility.h"
#include "platform/frame.h"

namespace wl {
namespace {

struct Key {
    int combined;  // key and modifiers, as QKeyCombination::toCombined gives them
    int command;
};

struct Tables {
    std::map<WindowHandle, std::vector<Key>> frames;
    WindowHandle programFrame = 0;
    std::vector<Key> program;
};

Tables& TheTables() {
    static Tables tables;
    return tables;
}

std::vector<Key> Parse(std::span<const Accelerator> keys) {
    std::vector<Key> parsed;
    for (const Accelerator& a : keys) {
        const QKeySequence sequence = QKeySequence::fromString(QString::fromLatin1(a.keys), QKeySequence::PortableText);
        // Only the first chord of a sequence is kept, and text that gives an empty sequence is
        // dropped. "Ctrl+S" becomes 0x04000000 | 0x53 = 0x04000053.
        if (!sequence.isEmpty()) parsed.push_back({sequence[0].toCombined(), a.command});
    }
    return parsed;
}

// The first match wins when a key is listed twice. The pointer lasts only until the list is
// replaced.
const Key* Find(const std::vector<Key>& keys, int combined) {
    for (const Key& k : keys)
        if (k.combined == combined) return &k;
    return nullptr;
}

const Key* FindCommand(const std::vector<Key>& keys, int command) {
    for (const Key& k : keys)
        if (k.command == command) return &k;
    return nullptr;
}

// The frame a widget of the layer lies in: the nearest frame up its window's parents.
FrameWindow* FrameOf(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    // A receiver that is no widget starts the loop at null, so its events pass through untouched.
    for (Window* w = widget ? Window::FromWidget(widget) : nullptr; w; w = w->Parent())
        if (auto* frame = dynamic_cast<FrameWindow*>(w)) return frame;
    return nullptr;
}

const FrameWindow* pressedIn = nullptr;

void Run(FrameWindow& frame, int command, const FrameWindow& from) {
    // Runs can nest: if a command started in frame A opens a box with its own event loop, a key
    // there sets its own frame, and A must be back afterwards.
    const FrameWindow* outer = pressedIn;
    pressedIn = &from;
    if (command == SC_CLOSE) frame.CloseWindow();
    else frame.RouteCommand(command);
    pressedIn = outer;
}

// Looks at every key before the widget it is for.
class KeyWatcher final : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        FrameWindow* frame = FrameOf(receiver);
        if (!frame) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // The keypad's Page Up is the same key to a user.
        const int combined = QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())).toCombined();
        Tables& t = TheTables();
        if (auto it = t.frames.find(frame->Handle()); it != t.frames.end())
            if (const Key* k = Find(it->second, combined)) {
                // Nothing may read k after this call, since the command may set new keys and so
                // free the list k points into.
                Run(*frame, k->command, *frame);
                return true;
            }
        // Reached only when the frame's own list has no match. If the program's frame is not
        // found, the key goes on to the widget.
        if (const Key* k = Find(t.program, combined))
            if (auto* target = WindowOf<FrameWindow>(t.programFrame)) {
                Run(*target, k->command, *frame);
                return true;
            }
        return false;
    }
};

void WatchKeys() {
    // The static initializer runs once, so there is a single filter however often keys are set.
    // The QApplication must exist by the first call.
    static KeyWatcher* watcher = [] {
        auto* w = new KeyWatcher;
        qApp->installEventFilter(w);
        // Readers are told a bar button's key.
        SetCommandKeys(KeyForCommand);
        return w;
    }();
    (void)watcher;
}

}  // namespace

void SetAccelerators(const FrameWindow& frame, std::span<const Accelerator> keys) {
    WatchKeys();
    Tables& t = TheTables();
    // Frames that have gone leave their keys behind; a handle never names a later window.
    std::erase_if(t.frames, [](const auto& entry) { return Window::FromHandle(entry.first) == nullptr; });
    t.frames[frame.Handle()] = Parse(keys);
}

void SetProgramAccelerators(const FrameWindow& frame, std::span<const Accelerator> keys) {
    WatchKeys();
    Tables& t = TheTables();
    t.programFrame = frame.Handle();
    t.program = Parse(keys);
}

std::string KeyForCommand(const QWidget* widget, int command) {
    const FrameWindow* frame = FrameOf(const_cast<QWidget*>(widget));
    if (!frame || command == 0) return {};
    const Tables& t = TheTables();
    auto named = [](int combined) {
        return QKeySequence(QKeyCombination::fromCombined(combined)).toString(QKeySequence::NativeText).toStdString();
    };
    if (auto it = t.frames.find(frame->Handle()); it != t.frames.end())
        if (const Key* k = FindCommand(it->second, command)) return named(k->combined);
    // A program key is named only for widgets in the program's frame, though it works in other
    // frames too.
    if (frame->Handle() == t.programFrame)
        if (const Key* k = FindCommand(t.program, command)) return named(k->combined);
    return {};
}

const FrameWindow* KeyFrame() { return pressedIn; }

}  // namespace wl
