// What a program asks before it starts: which display to start on, or why none can be used, and
// whether another process holds the lock of its data directory.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    // No value unsets the variable, while an empty string sets it to empty. The old value is kept
    // only at the first call for a name, so setting the same name twice still restores what stood
    // before the object.
    void Set(const char* name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied at once, because the pointer from getenv may not survive the setenv below. A
            // null one is kept as "was not set", so the destructor unsets the variable instead of
            // leaving it empty.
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

// Facts: what the environment names and whether it answers.
wl::DisplayFacts Facts(const char* platform, const char* x11, bool x11Answers, const char* wayland,
                       bool waylandAnswers, bool plugin = true) {
    // Filled by position, so the order must follow the fields of DisplayFacts. The plugin flag
    // defaults to true, since a single case goes without it.
    return {platform, x11, x11Answers, wayland, waylandAnswers, plugin};
}

TEST(DisplayChoice, XWheneverItAnswersWaylandAloneOtherwiseTheUsersPlatformKept) {
    const struct {
        const char* what;
        wl::DisplayFacts facts;
        // Empty both when nothing can be used and when the user's own platform is left in force;
        // the problem text tells the two apart.
        const char* platform;  // chosen
        const char* problem;   // a part of the problem told, or "" for none
        // Compared whole, unlike the problem. It is set in the one case where Wayland is chosen
        // although DISPLAY names a display that does not answer.
        const char* note = "";
    } cases[] = {
        {"an X session", Facts("", ":0", true, "", false), "xcb", ""},
        {"a Wayland session with XWayland", Facts("", ":0", true, "wayland-0", true), "xcb", ""},
        {"Wayland alone", Facts("", "", false, "wayland-0", true), "wayland", ""},
        {"Wayland with a stale DISPLAY", Facts("", ":9", false, "wayland-0", true), "wayland", "",
         "the X display named by DISPLAY (:9) cannot be reached"},
        {"nothing named", Facts("", "", false, "", false), "", "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"a stale DISPLAY", Facts("", ":9", false, "", false), "", "the X display named by DISPLAY (:9) cannot be reached"},
        {"a stale WAYLAND_DISPLAY", Facts("", "", false, "gone", false), "",
         "the Wayland display named by WAYLAND_DISPLAY (gone) cannot be reached"},
        {"both stale", Facts("", ":9", false, "gone", false), "", "(:9) cannot be reached, and the Wayland display"},
        {"Wayland without Qt's plugin", Facts("", "", false, "wayland-0", true, false), "", "(Debian package qt6-wayland)"},
        {"the user's X", Facts("xcb", ":0", true, "wayland-0", true), "", ""},
        {"the user's Wayland", Facts("wayland", ":0", true, "wayland-0", true), "", ""},
        {"the user's offscreen", Facts("offscreen", "", false, "", false), "", ""},
        {"the user's X with options", Facts("xcb:nograb", ":9", false, "", false), "",
         "QT_QPA_PLATFORM=xcb:nograb was asked for, but the X display named by DISPLAY (:9) cannot be reached"},
        {"the user's X, no DISPLAY", Facts("xcb", "", false, "wayland-0", true), "", "but DISPLAY is not set"},
        {"the user's Wayland, stale", Facts("wayland-egl", ":0", true, "gone", false), "", "WAYLAND_DISPLAY (gone) cannot"},
        {"the user's Wayland, unnamed", Facts("wayland", "", false, "", false), "", "default Wayland display (wayland-0)"},
        {"a list: the first that works", Facts("wayland;xcb", ":0", true, "gone", false), "", ""},
        {"a list: none works", Facts("wayland;xcb", ":9", false, "gone", false), "", "(gone) cannot be reached, and the X"},
    };
    for (const auto& c : cases) {
        const wl::DisplayChoice choice = wl::ChooseDisplay(c.facts);
        EXPECT_EQ(choice.platform, c.platform) << c.what;
        // A problem is searched for the expected part, so its other wording may change, but where
        // none is expected the text must be exactly empty.
        if (*c.problem) EXPECT_NE(choice.problem.find(c.problem), std::string::npos) << c.what << ": " << choice.problem;
        else EXPECT_EQ(choice.problem, "") << c.what;
        // A choice counts as true when it has no problem, even with an empty platform: a user's
        // "xcb" with X answering gives "" and true.
        EXPECT_EQ(static_cast<bool>(choice), !*c.problem) << c.what;
        EXPECT_EQ(choice.note, c.note) << c.what;
    }
}

// A listening Unix socket is all a Wayland display is to the probe.
class ListeningSocket {
public:
    explicit ListeningSocket(const fs::path& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed, and the copy below stops one byte short of the array, so the path stays
        // terminated.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // bind makes the socket file and listen lets clients connect. Nobody calls accept: a
        // connection completes by waiting in the backlog, which is enough for a probe that only
        // connects.
        ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 4) == 0;
    }
    // Closing does not remove the socket file, which stays in the test's directory.
    ~ListeningSocket() { close(fd_); }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

TEST(DisplayFacts, EachNamedDisplayIsTriedWhereItLives) {
    TempDirectory temp;
    const fs::path runtime = fs::path(temp.Path()) / "run";
    fs::create_directories(runtime);
    ListeningSocket compositor(runtime / "wayland-test");
    ASSERT_TRUE(compositor.ok());
    // Removing a file that is not there is no error; this only makes sure that the name is free.
    fs::remove(runtime / "missing");
    const std::string absolute = (runtime / "wayland-test").string();
    // A bare Wayland name is looked up in the runtime directory, while an absolute path is used as
    // it stands. So the path answers with XDG_RUNTIME_DIR unset, and the bare name "wayland-test"
    // does not.
    const struct {
        const char* what;
        std::optional<std::string> display, wayland, runtimeDir;
        bool x11Answers, waylandAnswers;
    } cases[] = {
        {"an X display nobody serves", ":64999", std::nullopt, runtime.string(), false, false},
        {"a Wayland socket in the runtime directory", std::nullopt, "wayland-test", runtime.string(), false, true},
        {"a Wayland socket named by its path", std::nullopt, absolute, std::nullopt, false, true},
        {"no such socket", std::nullopt, "missing", runtime.string(), false, false},
        {"no runtime directory to look in", std::nullopt, "wayland-test", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the environment is put back before the next one sets its
        // own.
        ScopedEnv env;
        // The platform the tests themselves run on may be named here, and is blanked so that it
        // does not enter the facts.
        env.Set("QT_QPA_PLATFORM", "");
        env.Set("DISPLAY", c.display);
        env.Set("WAYLAND_DISPLAY", c.wayland);
        env.Set("XDG_RUNTIME_DIR", c.runtimeDir);
        const wl::DisplayFacts f = wl::ReadDisplayFacts();
        // An unset variable is reported as an empty string, not as something apart.
        EXPECT_EQ(f.x11, c.display.value_or("")) << c.what;
        EXPECT_EQ(f.x11Answers, c.x11Answers) << c.what;
        EXPECT_EQ(f.wayland, c.wayland.value_or("")) << c.what;
        EXPECT_EQ(f.waylandAnswers, c.waylandAnswers) << c.what;
    }
}

class InstanceLockTest : public ::testing::Test {
protected:
    // Only "a" and "b" are made; the tests use "missing" as a directory that does not exist.
    InstanceLockTest() {
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
    }
    std::string Data(const char* name) const { return (root_ / name).string(); }

    TempDirectory temp_;
    // Initialised from temp_, so it has to be declared after it.
    fs::path root_ = temp_.Path();
};

TEST_F(InstanceLockTest, OneHolderPerDataDirectoryHoweverItIsReached) {
    wl::InstanceLock first("prog");
    wl::InstanceLock second("prog");
    EXPECT_EQ(first.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    // Two objects in one process refuse each other as two processes would, so most rules can be
    // tested without a fork.
    EXPECT_EQ(second.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    fs::create_directory_symlink(Data("a"), root_ / "link-to-a");
    EXPECT_EQ(second.TryLock(Data("link-to-a")), wl::InstanceLock::Result::HeldByAnother);
    // The path resolves to "a" again. The lock goes by the directory reached and not by the
    // spelling of its path, as with the link above.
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
    // The child reports through this pipe once it has tried the lock, so the parent's probe cannot
    // come too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must never leave this block, or it would run the remaining tests a second time
    // beside its parent.
    if (child == 0) {
        // Takes the lock, says so, and waits to be killed, never letting go of it itself.
        wl::InstanceLock lock("prog");
        // A failure is reported as 'n', so the parent fails at its check and is not left waiting
        // for a byte.
        const char taken = lock.TryLock(Data("a")) == wl::InstanceLock::Result::Taken ? 'y' : 'n';
        (void)!::write(ready[1], &taken, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char taken = 0;
    // The parent has closed its own write end, so a child that dies without writing makes this
    // return 0 instead of blocking.
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(taken, 'y');

    wl::InstanceLock probe("prog");
    EXPECT_EQ(probe.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    ::kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. Once waitpid returns, the child is gone and its descriptors are
    // closed, so the next attempt cannot race with its end.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // SIGKILL runs no destructor, so the lock was given up by the system. The object refused
    // before can simply try again.
    EXPECT_EQ(probe.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
}

TEST_F(InstanceLockTest, DeletingTheLockFileLetsNoSecondHolderInAndARefusalMakesNothing) {
    wl::InstanceLock first("prog");
    ASSERT_EQ(first.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    // A second copy would make a new file under this name, and a lock on that alone would not
    // collide with the first. The refusal below shows that the lock does not rest on the file's
    // name alone.
    fs::remove(first.PathFor(Data("a")));
    wl::InstanceLock second("prog");
    EXPECT_EQ(second.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    // The refusal has to come before the lock file is created, or the deleted file would be back.
    EXPECT_FALSE(fs::exists(second.PathFor(Data("a"))));
}

TEST_F(InstanceLockTest, ADirectoryThatCannotHoldTheLockFileIsLockedItself) {
    // The lock file's name is taken by a directory: nothing can be made there, even by root.
    wl::InstanceLock first("prog");
    // Made before the first attempt, so the lock has to be taken without its file, and both
    // objects must agree on what they lock instead.
    fs::create_directory(first.PathFor(Data("a")));
    EXPECT_EQ(first.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    wl::InstanceLock second("prog");
    EXPECT_EQ(second.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    // A data directory that is not there cannot be locked: nothing is known of other copies.
    EXPECT_EQ(second.TryLock(Data("missing")), wl::InstanceLock::Result::Unavailable);
}

TEST_F(InstanceLockTest, TheHolderLeavesANoteOthersReadSafely) {
    wl::InstanceLock holder("prog");
    wl::InstanceLock other("prog");
    // Only the holder writes one, whole, in place of what the file held; the file stays private.
    EXPECT_FALSE(holder.WriteNote(":1"));
    ASSERT_EQ(holder.TryLock(Data("a")), wl::InstanceLock::Result::Taken);
    // Truncates and rewrites the same file rather than replacing it, so the lock stays held. The
    // text has 44 bytes and the note 15 with its newline: written over without truncating, it
    // would leave 29 old bytes behind.
    std::ofstream(holder.PathFor(Data("a"))) << "left by an older copy, longer than the note\n";
    ASSERT_EQ(other.TryLock(Data("a")), wl::InstanceLock::Result::HeldByAnother);
    EXPECT_TRUE(holder.WriteNote("localhost:10.0"));
    // The newline marks the end of the note in the file, and ReadNote takes it off again.
    EXPECT_EQ(ReadFileBytes(holder.PathFor(Data("a"))), "localhost:10.0\n");
    EXPECT_EQ(other.ReadNote(Data("a")), "localhost:10.0");
    EXPECT_EQ(fs::status(holder.PathFor(Data("a"))).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A text as long as the limit leaves no room for its newline. The reader likewise finds no
    // note when the newline comes only after that many bytes, so whatever is written can be read.
    EXPECT_FALSE(holder.WriteNote(std::string(wl::InstanceLock::kNoteLimit, 'x')));
    // The reader stops at the first newline, so a note of two lines would come back cut.
    EXPECT_FALSE(holder.WriteNote("two\nlines"));

    // Whatever else stands at the lock file's place is read as no note, and never waited on.
    const std::string at = other.PathFor(Data("b"));
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and are handed the path and the
        // root.
        void (*make)(const std::string& at, const fs::path& root);
        const char* note;
    } cases[] = {
        {"no file", [](const std::string&, const fs::path&) {}, ""},
        {"an empty file", [](const std::string& at, const fs::path&) { std::ofstream{at}; }, ""},
        {"bytes that do not print", [](const std::string& at, const fs::path&) { std::ofstream(at) << ":1\x1b]0;x\x07\xff\n:2\n"; }, ":1?]0;x??"},
        {"no end within the limit",
         [](const std::string& at, const fs::path&) { std::ofstream(at) << std::string(wl::InstanceLock::kNoteLimit, ':') << "\n"; }, ""},
        {"a link to a note", [](const std::string& at, const fs::path& root) {
             // The target holds a good note, so an empty result proves that the link was not
             // followed.
             std::ofstream(root / "elsewhere") << ":5\n";
             fs::create_symlink(root / "elsewhere", at);
         }, ""},
        {"a FIFO", [](const std::string& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, ""},
        {"a directory", [](const std::string& at, const fs::path&) { fs::create_directory(at); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a file, a link, a FIFO or a directory here, and remove_all
        // clears any of them.
        fs::remove_all(at);
        fs::remove(root_ / "elsewhere");
        c.make(at, root_);
        // Nothing writes to the FIFO, so a reader that opened it in blocking mode would hang here
        // and not fail.
        EXPECT_EQ(other.ReadNote(Data("b")), c.note);
    }
}

TEST(DisplayNames, XNamesAreOneDisplayWhateverTheScreen) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {":1", ":1", true},       {":1", ":1.0", true},       {"host:1.2", "host:1", true},
        {":1", ":10", false},     {":1", "other:1", false},   {"wayland-0", "wayland-1", false},
        {"wayland-0", ":0", false}, {"/tmp/.X11-unix/X0", "/tmp/.X11-unix/X0", true},
    };
    // The screen after the dot is ignored, so "host:1.2" equals "host:1", but the display number
    // is compared whole: ":1" is not ":10". Names that are not of the X form match only when they
    // are equal.
    for (const Case& c : cases) EXPECT_EQ(wl::SameDisplay(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
