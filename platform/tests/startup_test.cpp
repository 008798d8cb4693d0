// What a program asks before it starts: whether the display can be reached, and whether another
// process holds the lock of its data directory.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/display_probe.h"
#include "platform/instance_lock.h"
#include "tests/fake_services.h"

namespace {

namespace fs = std::filesystem;

// Sets or unsets environment variables for its lifetime.
class ScopedEnv {
public:
    void Set(const char* name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DisplayProbe, TellsANamedPlatformAMissingDisplayAndOneThatDoesNotAnswerApart) {
    const struct {
        const char* what;
        const char* platform;
        const char* wayland;
        const char* display;
        wl::DisplayProbe expected;
    } cases[] = {
        {"a Qt platform named", "offscreen", nullptr, nullptr, wl::DisplayProbe::Reachable},
        {"a Wayland display", nullptr, "wayland-0", nullptr, wl::DisplayProbe::Reachable},
        {"nothing set", nullptr, nullptr, nullptr, wl::DisplayProbe::NotSet},
        {"empty values", "", "", "", wl::DisplayProbe::NotSet},
        {"an X display nobody serves", nullptr, nullptr, ":64999", wl::DisplayProbe::Unreachable},
    };
    for (const auto& c : cases) {
        ScopedEnv env;
        env.Set("QT_QPA_PLATFORM", c.platform ? std::optional<std::string>(c.platform) : std::nullopt);
        env.Set("WAYLAND_DISPLAY", c.wayland ? std::optional<std::string>(c.wayland) : std::nullopt);
        env.Set("DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt);
        EXPECT_EQ(wl::ProbeDisplay(), c.expected) << c.what;
    }
}

class InstanceLockTest : public ::testing::Test {
protected:
    InstanceLockTest() {
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
    }
    std::string Data(const char* name) const { return (root_ / name).string(); }

    TempDirectory temp_;
    fs::path root_ = temp_.Path();
};

TEST_F(InstanceLockTest, OneHolderPerDataDirectoryHoweverItIsReached) {
    wl::InstanceLock first("prog");
    wl::InstanceLock second("prog");
    EXPECT_EQ(first.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    EXPECT_EQ(second.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    fs::create_directory_symlink(Data("a"), root_ / "link-to-a");
    EXPECT_EQ(second.TryLock(Data("link-to-a")), wl::InstanceLock::Result::HeldByAnother);
    EXPECT_EQ(second.TryLock(Data("a") + "/../a"), wl::InstanceLock::Result::HeldByAnother);
    // Another data directory runs side by side.
    EXPECT_EQ(second.TryLock(Data("b")), wl::InstanceLock::Result::Taken);
    // The lock file lies in the data directory and is named after the caller.
    EXPECT_EQ(first.PathFor(Data("a")), Data("a") + "/.prog.lock");
    EXPECT_TRUE(fs::is_regular_file(first.PathFor(Data("a"))));
}

TEST_F(InstanceLockTest, ALockIsReleasedWithItsObject) {
    {
        wl::InstanceLock first("prog");
        ASSERT_EQ(first.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    }
    wl::InstanceLock second("prog");
    EXPECT_EQ(second.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
}

TEST_F(InstanceLockTest, AnotherProcessHoldsItUntilItIsKilled) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock, says so, and waits to be killed, never letting go of it itself.
        wl::InstanceLock lock("prog");
        const char taken = lock.TryLock(Data("a")) == wl::InstanceLock::Result::Taken ? 'y' : 'n';
        (void)!::write(ready[1], &taken, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(taken, 'y');

    wl::InstanceLock probe("prog");
    EXPECT_EQ(probe.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(probe.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
}

TEST_F(InstanceLockTest, ADirectoryThatCannotHoldTheLockFileIsLockedItself) {
    // The lock file's name is taken by a directory: nothing can be made there, even by root.
    wl::InstanceLock first("prog");
    fs::create_directory(first.PathFor(Data("a")));
    EXPECT_EQ(first.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    wl::InstanceLock second("prog");
    EXPECT_EQ(second.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    // A data directory that is not there cannot be locked: nothing is known of other copies.
    EXPECT_EQ(second.TryLock(Data("missing")), wl::InstanceLock::Result::Unavailable);
}

}  // namespace
