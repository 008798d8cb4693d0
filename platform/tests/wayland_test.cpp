// On a Wayland compositor (run under tests/with_weston.sh): the layer knows it is there, and the
// compositor's refusals to grab or move the pointer, which Qt would report at every drag, are
// dropped while every other message passes on.

#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/display_probe.h"
#include "tests/fake_services.h"

namespace {

std::vector<std::string> said;

void Record(QtMsgType, const QMessageLogContext&, const QString& message) { said.push_back(message.toStdString()); }

TEST(Wayland, ThePointerWarningsAreDroppedAndEveryOtherMessagePassesOn) {
    ASSERT_TRUE(wl::OnWayland()) << "run on the Wayland platform";
    const QtMessageHandler before = qInstallMessageHandler(Record);
    wl::QuietWaylandPointerWarnings();
    QWidget w;
    w.resize(100, 100);
    w.show();
    SettleEvents();
    w.grabMouse();
    w.releaseMouse();
    QCursor::setPos(5, 5);
    qWarning("a message of the program's own");
    qInstallMessageHandler(before);
    EXPECT_EQ(said, (std::vector<std::string>{"a message of the program's own"}));
}

}  // namespace
