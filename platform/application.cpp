#include "platform/application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QGuiApplication>

#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/window.h"

namespace wl {
namespace {
Application* current = nullptr;

#if defined(__GLIBC__)
// Set before main, before any thread allocates. Windows let their pictures go and make them
// again: the C library's sliding threshold would move every picture freed so far into the heap,
// whose freed middle it keeps; fixed, each picture has pages of its own, given back when it
// goes. Each thread that allocates would get a heap of its own, kept when the thread ends (the
// start-up's helpers); two heaps keep the GUI thread's apart from the rest.
[[maybe_unused]] const bool kCompactHeap = [] {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
    return true;
}();
#endif
}

Application::Application() { current = this; }

Application::~Application() {
    activationReceiver_.reset();
    mainWindow_.reset();
    Dialog::EndUnownedDialogs();
    if (current == this) current = nullptr;
}

Application* Application::Current() { return current; }

void Application::SetMainWindow(FrameWindow* frame) {
    mainWindow_.reset(frame);
    if (frame) frame->BecomeMain([this] { MainWindowDestroyed(); });
}

bool Application::Start() {
    InitMainWindow();
    if (!mainWindow_ || !mainWindow_->Create()) return false;
    mainAlive_ = true;
    // One receiver for this application object, however often it starts.
    activationReceiver_ = std::make_unique<QObject>();
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, activationReceiver_.get(), [](Qt::ApplicationState s) {
        // Every frame hears of the application's activation and deactivation.
        Message m;
        m.kind = Msg::ActivateApp;
        m.id = s == Qt::ApplicationActive ? 1 : 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<FrameWindow*>(Window::FromWidget(w))) f->Dispatch(m);
    });
    if (mainWindow_->Style() & WS_VISIBLE) mainWindow_->Show(true);
    return true;
}

int Application::Run() {
    if (!Start()) return 1;
    running_ = true;
    const int rc = QApplication::exec();
    running_ = false;
    return rc;
}

void Application::MainWindowDestroyed() {
    mainAlive_ = false;
    // Unowned boxes do not outlive the program's main window.
    Dialog::EndUnownedDialogs();
    if (running_) QApplication::quit();
}

}  // namespace wl
