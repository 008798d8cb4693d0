// The start-up guard across processes on a real X display: a second copy finds the first by
// its title, says so, and touches no file; copies on different data directories run side by
// side, and copies on one data directory see each other whatever their runtime directories;
// a lock file that cannot be made does not stop the start.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QProcess>
#include <gtest/gtest.h>

#include "app/velmora_app.h"
#include "shared/program_values.h"
#include "platform/display_probe.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"
#include "tests/scoped_env.h"

namespace {

namespace fs = std::filesystem;

bool OnRealDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return std::getenv("DISPLAY") && platform && std::string(platform) == "xcb";
}

// A directory of its own for one test, removed afterwards.
struct Scratch {
    explicit Scratch(const char* name)
        : root(fs::temp_directory_path() / (std::string("velmora-") + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A directory for the user's runtime files, as strict as Qt wants it.
    fs::path RuntimeDir(const char* name) const {
        const fs::path p = root / name;
        fs::create_directories(p);
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    fs::path Dir(const char* name) const {
        fs::create_directories(root / name);
        return root / name;
    }
    fs::path root;
};

// A copy of the desktop started in `dataDir` (or given `givenDir` as its data directory) with
// some environment of its own.
std::unique_ptr<QProcess> StartCopy(const fs::path& dataDir, const std::map<QString, QString>& env,
                                    const fs::path& givenDir = {}) {
    const char* desktop = std::getenv("VELMORA_DESKTOP_BIN");
    if (!desktop) return nullptr;
    auto copy = std::make_unique<QProcess>();
    copy->setWorkingDirectory(QString::fromStdString(dataDir.string()));
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : env) e.insert(name, value);
    copy->setProcessEnvironment(e);
    const fs::path& given = givenDir.empty() ? dataDir : givenDir;
    copy->start(QString::fromLatin1(desktop), {"--data-dir", QString::fromStdString(given.string())});
    if (!copy->waitForStarted(5000)) return nullptr;
    return copy;
}

void Stop(QProcess& copy) {
    copy.kill();
    copy.waitForFinished(5000);
}

// True once `done` holds (the bound only guards against a hang).
template <class Done>
bool WaitFor(Done done) {
    for (int i = 0; i < 200; ++i) {
        QCoreApplication::processEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A copy that got past the guard makes its two files in its data directory at once.
bool Started(const fs::path& dataDir) {
    return WaitFor([&] { return fs::exists(dataDir / "velds0.tnf"); });
}

QString Str(const fs::path& p) { return QString::fromStdString(p.string()); }

TEST(SingleInstance, ASecondCopyFindsTheFirstByTitleAndTouchesNothing) {
    if (!OnRealDisplay()) GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(std::getenv("VELMORA_DESKTOP_BIN"));
    Scratch scratch("title");
    const fs::path first = scratch.Dir("first");
    // Its own runtime directory, so only the window title can give it away.
    auto running = StartCopy(first, {{"XDG_RUNTIME_DIR", Str(scratch.RuntimeDir("run"))}});
    ASSERT_TRUE(running);
    ASSERT_TRUE(WaitFor([] { return static_cast<bool>(wl::FindForeignTopLevel(kDesktopCaption)); }))
        << "the first copy's window never appeared";

    // Searched for as the guard starts, and as the program does, early, on the display
    // check's own connection.
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "early search" : "search at the guard");
        TempDirectory second;
        FakeServices services;
        std::optional<wl::EarlyTopLevelSearch> search;
        if (early) {
            ASSERT_TRUE(wl::ReadDisplayFacts().x11Answers);
            ASSERT_TRUE(wl::CheckedXConnection());
            search.emplace(wl::CheckedXConnection(), kDesktopCaption);
            std::jthread([&search] { search->Run(); }).join();
        }
        wl::InstanceLock lock(kInstanceLockPrefix);
        EXPECT_FALSE(SingleInstanceGuard(lock, search ? &*search : nullptr));
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, "VELMORA SOFTWARE - Desktop is already running");
        EXPECT_EQ(services.boxes[0].caption, "Already Running");
        EXPECT_EQ(services.boxes[0].flags, wl::MB_OK | wl::MB_ICONINFORMATION);
        // Owned by the window that was found.
        EXPECT_EQ(services.boxes[0].foreignOwner, wl::FindForeignTopLevel(kDesktopCaption).foreign);
        EXPECT_NE(services.boxes[0].foreignOwner, 0u);
        EXPECT_TRUE(fs::is_empty(second.Path()));
    }

    // The program itself, started on a data directory that is not there yet, says so and makes
    // no directory.
    const fs::path missing = scratch.root / "not-made";
    auto refused = StartCopy(scratch.root, {{"XDG_RUNTIME_DIR", Str(scratch.RuntimeDir("run-2"))}}, missing);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(WaitFor([] { return static_cast<bool>(wl::FindForeignTopLevel("Already Running")); }))
        << "the second copy never said that the first runs";
    // In the middle of the running desktop, with no window manager to put it there.
    auto middle = [](const wl::Rect& r) { return wl::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    const wl::Point desktop = middle(wl::GetTopLevelRect(wl::FindForeignTopLevel(kDesktopCaption)));
    EXPECT_TRUE(WaitFor([&] {
        const wl::Point box = middle(wl::GetTopLevelRect(wl::FindForeignTopLevel("Already Running")));
        return std::abs(box.x - desktop.x) <= 2 && std::abs(box.y - desktop.y) <= 2;
    })) << "the box is not over the middle of the running desktop";
    EXPECT_FALSE(fs::exists(missing));
    Stop(*refused);

    // The first copy made its two files (its frame is mapped before they are); the second made none.
    EXPECT_TRUE(Started(first));
    EXPECT_TRUE(fs::exists(first / "velds0.set"));
    Stop(*running);
}

TEST(SingleInstance, OneCopyPerDataDirectoryWhateverTheRuntimeDirectory) {
    if (!OnRealDisplay()) GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(std::getenv("VELMORA_DESKTOP_BIN"));
    Scratch scratch("side");
    const fs::path a = scratch.Dir("a"), b = scratch.Dir("b");
    // Each copy has a runtime directory of its own (as an ssh session falling back to another
    // one would) and a display of its own (offscreen), so neither the runtime directory nor a
    // window title can tell them of each other: only the lock in the data directory can.
    auto copyA = StartCopy(a, {{"XDG_RUNTIME_DIR", Str(scratch.RuntimeDir("run-a"))}, {"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(copyA);
    ASSERT_TRUE(Started(a));
    auto copyB = StartCopy(b, {{"XDG_RUNTIME_DIR", Str(scratch.RuntimeDir("run-b"))}, {"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(copyB);
    EXPECT_TRUE(Started(b)) << "the copy on the second data directory did not start";
    EXPECT_EQ(copyA->state(), QProcess::Running);
    EXPECT_EQ(copyB->state(), QProcess::Running);

    // A third start on the first directory, with yet another runtime directory, is another copy
    // of the first.
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.RuntimeDir("run-c").string());
    const fs::path previous = fs::current_path();
    fs::current_path(a);
    FakeServices services;
    {
        wl::InstanceLock lock(kInstanceLockPrefix);
        EXPECT_FALSE(SingleInstanceGuard(lock));
    }
    fs::current_path(previous);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].caption, "Already Running");

    Stop(*copyA);
    Stop(*copyB);
}

TEST(SingleInstance, ACopyKnownByItsLockIsSaidToRunOnItsDisplayWhenThatIsAnother) {
    if (!OnRealDisplay()) GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(std::getenv("VELMORA_DESKTOP_BIN"));
    const std::string own = std::getenv("DISPLAY");
    TempDirectory data;
    FakeServices services;
    // A copy that starts leaves its display in the lock file for others to read.
    wl::InstanceLock running(kInstanceLockPrefix);
    ASSERT_TRUE(SingleInstanceGuard(running));
    EXPECT_EQ(ReadFileBytes(running.PathFor(".")), own + "\n");

    const struct {
        std::string where;
        std::string text;
    } cases[] = {
        {"otherhost:7", "VELMORA SOFTWARE - Desktop is already running on display otherhost:7"},
        {"wayland-0", "VELMORA SOFTWARE - Desktop is already running on display wayland-0"},
        // Its own display (whose window was not found yet), or a copy that wrote nothing.
        {own, "VELMORA SOFTWARE - Desktop is already running"},
        {own + ".0", "VELMORA SOFTWARE - Desktop is already running"},
        {"", "VELMORA SOFTWARE - Desktop is already running"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(running.WriteNote(c.where));
        services.boxes.clear();
        wl::InstanceLock second(kInstanceLockPrefix);
        EXPECT_FALSE(SingleInstanceGuard(second));
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, c.text);
        EXPECT_EQ(services.boxes[0].caption, "Already Running");
        EXPECT_EQ(services.boxes[0].foreignOwner, 0u);
    }

    // The program refused so has no desktop to stand over: its box is in the middle of the screen.
    ASSERT_TRUE(running.WriteNote("otherhost:7"));
    auto refused = StartCopy(data.Path(), {});
    ASSERT_TRUE(refused);
    ASSERT_TRUE(WaitFor([] { return static_cast<bool>(wl::FindForeignTopLevel("Already Running")); }))
        << "the refused copy never said that another runs";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(WaitFor([&] {
        const wl::Rect box = wl::GetTopLevelRect(wl::FindForeignTopLevel("Already Running"));
        return std::abs((box.left + box.right) / 2 - screen.center().x()) <= 2 &&
               std::abs((box.top + box.bottom) / 2 - screen.center().y()) <= 2;
    })) << "the box is not in the middle of the screen";
    EXPECT_FALSE(fs::exists(fs::path(data.Path()) / "velds0.tnf"));
    Stop(*refused);
}

TEST(SingleInstance, ALockFileThatCannotBeMadeStillStartsTheProgram) {
    if (!OnRealDisplay()) GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(std::getenv("VELMORA_DESKTOP_BIN"));
    Scratch scratch("nolock");
    const fs::path data = scratch.Dir("data");
    // The lock file's name is taken by a directory: no lock file can be made, by root neither.
    fs::create_directory(wl::InstanceLock(kInstanceLockPrefix).PathFor(data.string()));
    auto copy = StartCopy(data, {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(copy);
    EXPECT_TRUE(Started(data)) << "the program stopped at a lock it could not make";
    EXPECT_EQ(copy->state(), QProcess::Running);
    Stop(*copy);
}

}  // namespace
