// BOLT IN on a real X display, through the real message boxes and the real file dialog: the
// user types the name of a file that would make a careless reader wait or read without end,
// and the box that refuses it comes up at once (the program's event loop goes on turning).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shared/parameter_file.h"
#include "shared/program_values.h"
#include "shared/velmora_frames.h"
#include "platform/qt_services.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/puzzle_window.h"
#include "puzzle/tests/picture_messages.h"
#include "tests/fake_services.h"

namespace {

bool OnRealDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return std::getenv("DISPLAY") && platform && std::string(platform) == "xcb";
}

struct Seen {
    std::string title;
    std::string text;
};

// Plays the user at whatever modal window is up: OK on every box (its title and text noted),
// and `path` typed into the file dialog's name field and confirmed.
class User : public QObject {
public:
    explicit User(std::string path) : path_(std::move(path)) {
        connect(&timer_, &QTimer::timeout, this, [this] { Act(); });
        timer_.start(20);
    }
    std::vector<Seen> boxes;
    int dialogs = 0;

private:
    void Act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            ++dialogs;
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(path_));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(name, &enter);
        }
    }

    std::string path_;
    QTimer timer_;
};

TEST(BoltInOnX, AFileThatWouldBlockOrNeverEndIsRefusedThroughTheRealDialog) {
    if (!OnRealDisplay()) GTEST_SKIP() << "needs an X display";
    // Qt's own dialog, whatever desktop the machine has, so that the test can type into it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    TempDirectory dir;
    param::Record record;
    ASSERT_TRUE(param::CreateAtStartup(record));
    const std::string fifo = dir.Path() + "/waiting.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    wl::QtServices services;
    wl::SetServices(&services);
    auto* puzzle = new TPuzzleWin(nullptr);
    auto frame = std::make_unique<VelmoraFrame>(nullptr, kPuzzleCaption, puzzle);
    auto* bar = new VelmoraControlBarV(frame.get(), wl::ControlBar::Direction::Vertical, NewGadgetFont());
    InsertBarItems(*bar, kPuzzleBar);
    frame->Insert(*bar, wl::DecoratedFrame::Location::Left);
    frame->SetInitialPlacement(75, 45, 507, 461);
    ASSERT_TRUE(frame->Create());
    SettleEvents();

    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        User user(path);
        // Only a guard: a read that waits or never ends ends the test program instead of hanging it.
        ::alarm(30);
        frame->RouteCommand(CM_BOLT_IN);
        ::alarm(0);
        EXPECT_EQ(user.dialogs, 1);
        ASSERT_EQ(user.boxes.size(), 2u);
        EXPECT_EQ(user.boxes[0].title, "Guidelines for loading your own picture");
        EXPECT_EQ(user.boxes[1].title, "Something is wrong");
        EXPECT_EQ(user.boxes[1].text, kUnableToOpen);
        EXPECT_EQ(puzzle->Board().pictureWidth, 440);
        ASSERT_EQ(param::ReadRecord(record), param::ReadStatus::Ok);
        EXPECT_EQ(param::GetPicturePath(record), "");
    }
    frame.reset();
    SettleEvents();
    wl::SetServices(nullptr);
}

}  // namespace
