#pragma once
// The Qt widget behind a window: shows the retained surface and turns Qt's input, timer and
// resize events into the window's messages.

#include <cstdint>

#include <QWidget>

namespace wl {

class Window;

class SurfaceWidget : public QWidget {
    // A class of its own, so that assistive technologies ask the layer what each such widget is
    // before Qt answers for a plain widget.
    Q_OBJECT

public:
    SurfaceWidget(Window* owner, QWidget* parent, Qt::WindowFlags flags = {});
    // The window this widget shows; none once that window has gone or let go of the widget.
    Window* Owner() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::uint32_t owner_;
};

// Hooks shared by every window widget: timers and input reach the owning window.
void DeliverMouse(Window* w, QEvent* e);

}  // namespace wl
