// The floor of the moving figure: the least a Qt 6 program does to move a 15 x 15 picture one
// step every 20 ms, as the plane moves: a timer descriptor watched by the event loop, and at
// each tick the cell's pixels written straight to the window on the X server. Built with the
// suite's own flags.

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

constexpr int kCell = 15;
constexpr long kPeriodNs = 20'000'000;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ticking floor"));
    window.resize(620, 345);
    window.show();
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return 2;
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry) return 2;
    const std::uint8_t depth = geometry->depth;
    std::free(geometry);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, id, 0, nullptr);

    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    itimerspec timing{};
    timing.it_interval.tv_nsec = kPeriodNs;
    timing.it_value = timing.it_interval;
    ::timerfd_settime(fd, 0, &timing, nullptr);
    QSocketNotifier ticks(fd, QSocketNotifier::Read);
    std::vector<std::uint8_t> pixels(kCell * kCell * 4);
    int step = 0;
    QObject::connect(&ticks, &QSocketNotifier::activated, [&] {
        std::uint64_t periods = 0;
        if (::read(fd, &periods, sizeof periods) != sizeof periods) return;
        ++step;
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(step + i);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, kCell, kCell, static_cast<std::int16_t>(100 + step % 400),
                      80, 0, depth, static_cast<std::uint32_t>(pixels.size()), pixels.data());
        xcb_flush(c);
    });
    return app.exec();
}
