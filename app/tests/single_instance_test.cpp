// The start-up guard across processes on a real X display: a second copy finds the first by
// its title, says so, and touches no file.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include "app/velmora_app.h"
#include "desktop/shared/program_values.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"

namespace {

bool OnRealDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return std::getenv("DISPLAY") && platform && std::string(platform) == "xcb";
}

TEST(SingleInstance, ASecondCopyFindsTheFirstByTitleAndTouchesNothing) {
    if (!OnRealDisplay()) GTEST_SKIP() << "needs an X display";
    const char* desktop = std::getenv("VELMORA_DESKTOP_BIN");
    ASSERT_TRUE(desktop);

    namespace fs = std::filesystem;
    const fs::path first = fs::temp_directory_path() / ("velmora-first-" + std::to_string(::getpid()));
    fs::create_directories(first / "run");
    fs::permissions(first / "run", fs::perms::owner_all);
    QProcess running;
    running.setWorkingDirectory(QString::fromStdString(first.string()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Its own runtime directory, so only the window title can give it away.
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((first / "run").string()));
    running.setProcessEnvironment(env);
    running.start(QString::fromLatin1(desktop), {});
    ASSERT_TRUE(running.waitForStarted(5000));

    bool found = false;
    for (int i = 0; i < 200 && !found; ++i) {
        QCoreApplication::processEvents();
        found = static_cast<bool>(wl::FindForeignTopLevel(kDesktopCaption));
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(found) << "the first copy's window never appeared";

    TempDirectory second;
    FakeServices services;
    EXPECT_FALSE(SingleInstanceGuard());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "VELMORA SOFTWARE - Desktop is already running");
    EXPECT_EQ(services.boxes[0].caption, "Already Running");
    EXPECT_EQ(services.boxes[0].flags, wl::MB_OK | wl::MB_ICONINFORMATION);
    EXPECT_TRUE(fs::is_empty(second.Path()));

    running.kill();
    running.waitForFinished(5000);
    // The first copy made its two files; the second made none.
    EXPECT_TRUE(fs::exists(first / "velds0.set"));
    EXPECT_TRUE(fs::exists(first / "velds0.tnf"));
    fs::remove_all(first);
}

}  // namespace
