#pragma once
// The application object: builds the main window in InitMainWindow, creates and shows it, and
// runs the message loop until the main window is gone.

#include <memory>

class QObject;

namespace wl {

class FrameWindow;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    // Builds the main window; called once by Start.
    virtual void InitMainWindow() = 0;

    // Takes ownership of the main window.
    void SetMainWindow(FrameWindow* frame);
    FrameWindow* GetMainWindow() const { return mainWindow_.get(); }

    // InitMainWindow, then creates and shows the main window. False when it could not be made.
    bool Start();
    // Start, then the message loop until the main window has gone; returns the exit code.
    int Run();
    bool MainWindowAlive() const { return mainAlive_; }


private:
    // Runs once the main frame has been destroyed.
    void MainWindowDestroyed();

    std::unique_ptr<FrameWindow> mainWindow_;
    // The receiver of the application's activation changes: they end with this object.
    std::unique_ptr<QObject> activationReceiver_;
    bool running_ = false;
    bool mainAlive_ = false;
};

}  // namespace wl
