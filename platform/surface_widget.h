#pragma once
// The Qt widget behind a window: shows the retained surface and turns Qt's input, timer and
// resize events into the window's messages.

#include <QWidget>

namespace wl {

class Window;

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(Window* owner, QWidget* parent, Qt::WindowFlags flags = {});
    Window* Owner() const { return owner_; }
    void Detach() { owner_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    Window* owner_;
};

// Hooks shared by every window widget: timers and input reach the owning window.
void DeliverMouse(Window* w, QEvent* e);

}  // namespace wl
