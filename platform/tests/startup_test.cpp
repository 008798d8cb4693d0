// What a program asks before it starts: whether the display can be reached, and whether another
// process holds the lock of its data directory.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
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
        fs::create_directories(locks_ / "lock");
        fs::create_directories(locks_ / "a");
        fs::create_directories(locks_ / "b");
    }
    std::string Locks() const { return (locks_ / "lock").string(); }
    std::string Data(const char* name) const { return (locks_ / name).string(); }

    TempDirectory temp_;
    fs::path locks_ = temp_.Path();
};

TEST_F(InstanceLockTest, OneHolderPerDataDirectory) {
    wl::InstanceLock first("prog", Locks());
    wl::InstanceLock second("prog", Locks());
    EXPECT_EQ(first.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    EXPECT_EQ(second.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    // The same directory by another road is the same directory.
    fs::create_directory_symlink(Data("a"), locks_ / "link-to-a");
    EXPECT_EQ(second.TryLock(Data("link-to-a")), wl::InstanceLock::Result::HeldByAnother);
    EXPECT_EQ(second.TryLock(Data("a") + "/../a"), wl::InstanceLock::Result::HeldByAnother);
    // Another data directory runs side by side.
    EXPECT_EQ(second.TryLock(Data("b")), wl::InstanceLock::Result::Taken);
    EXPECT_NE(first.PathFor(Data("a")), first.PathFor(Data("b")));
    // The prefix is the caller's.
    EXPECT_EQ(fs::path(first.PathFor(Data("a"))).filename().string().rfind("prog-", 0), 0u);
}

TEST_F(InstanceLockTest, ALockIsReleasedWithItsObject) {
    {
        wl::InstanceLock first("prog", Locks());
        ASSERT_EQ(first.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    }
    wl::InstanceLock second("prog", Locks());
    EXPECT_EQ(second.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
}

TEST_F(InstanceLockTest, ALockLeftByAProcessThatDiedIsTakenOver) {
    wl::InstanceLock probe("prog", Locks());
    const std::string path = probe.PathFor(Data("a"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock and dies without letting go of it.
        QLockFile lock(QString::fromStdString(path));
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(probe.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
}

TEST_F(InstanceLockTest, ALockFileThatCannotBeMadeIsNotAnotherCopy) {
    // The lock directory is a plain file: nothing can be made inside it, even by root.
    std::ofstream(locks_ / "plain-file") << "x";
    wl::InstanceLock lock("prog", (locks_ / "plain-file").string());
    EXPECT_EQ(lock.TryLock(Data("a")), wl::InstanceLock::Result::Unavailable);
}

}  // namespace
