#include "files/InstanceLock.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace servo::files {
namespace {

using Outcome = InstanceLock::Outcome;

TEST(InstanceLockPath, TheRuntimeFolderFirstElseTheTemporaryFolderWithTheUserId) {
    struct Case {
        const char* runtimeDir;
        const char* expected;
    };
    const Case cases[] = {
        {"/run/user/1000", "/run/user/1000/servo-programmer.lock"},
        {"", "/tmp/servo-programmer-1000.lock"}, // set but empty counts as unset
        {nullptr, "/tmp/servo-programmer-1000.lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtimeDir ? c.runtimeDir : "(unset)");
        EXPECT_EQ(InstanceLockPath("servo-programmer", c.runtimeDir, "/tmp", "1000"),
                  std::filesystem::path(c.expected));
    }
}

class InstanceLockTest : public ::testing::Test {
protected:
    servo::testing::TempDir dir;
    std::filesystem::path path = dir.Path() / "servo-programmer.lock";
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    {
        InstanceLock first(path);
        ASSERT_EQ(first.Result(), Outcome::Taken) << first.Error();
        InstanceLock second(path);
        EXPECT_EQ(second.Result(), Outcome::HeldElsewhere);
    }
    InstanceLock again(path);
    EXPECT_EQ(again.Result(), Outcome::Taken) << "a lock is freed with its holder";
    EXPECT_TRUE(std::filesystem::exists(path)) << "the file stays, so no two files can be locked at once";
}

TEST_F(InstanceLockTest, AFileThatCannotBeMadeSaysWhy) {
    InstanceLock lock(dir.Path() / "no" / "such" / "folder" / "x.lock");
    EXPECT_EQ(lock.Result(), Outcome::Unavailable);
    EXPECT_FALSE(lock.Error().empty());
}

#ifndef _WIN32
// Another process that takes the lock at the path `where` gives in that process and holds it
// until it is killed. flock locks belong to an open file description, so only a second process
// shows what a second copy of the program would meet.
class OtherHolder {
public:
    explicit OtherHolder(const std::function<std::filesystem::path()>& where) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            InstanceLock held(where());
            const char taken = held.Result() == Outcome::Taken ? 'y' : 'n';
            (void)!::write(ready[1], &taken, 1);
            ::pause(); // until killed
            ::_exit(0);
        }
        char taken = 0;
        if (pid_ > 0 && ::read(ready[0], &taken, 1) == 1)
            took_ = taken == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~OtherHolder() { Kill(); }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

    bool Took() const { return took_; }

    // Ends the process the way a crash would, without cleaning up.
    void Kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool took_ = false;
};

// A holder that dies without cleaning up (a crash) leaves the lock free for the next start.
TEST_F(InstanceLockTest, AProcessThatDiesFreesTheLock) {
    OtherHolder other([this] { return path; });
    ASSERT_TRUE(other.Took());
    {
        InstanceLock whileHeld(path);
        EXPECT_EQ(whileHeld.Result(), Outcome::HeldElsewhere) << "held by another process";
    }
    other.Kill();
    InstanceLock after(path);
    EXPECT_EQ(after.Result(), Outcome::Taken);
}

// Sets an environment variable (or unsets it: null) for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Without a runtime folder both copies of the program, each in its own process, find the same
// file in the temporary folder: the second is refused.
TEST_F(InstanceLockTest, WithoutARuntimeFolderASecondProcessIsRefused) {
    const ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnvironment temporaryFolder("TMPDIR", dir.Path().c_str());
    OtherHolder other([] { return InstanceLockPath("servo-programmer"); });
    ASSERT_TRUE(other.Took());
    InstanceLock second(InstanceLockPath("servo-programmer"));
    EXPECT_EQ(second.Result(), Outcome::HeldElsewhere) << second.Path();
    EXPECT_EQ(second.Path().parent_path(), dir.Path());
}

TEST_F(InstanceLockTest, ASymbolicLinkInItsPlaceIsNotFollowed) {
    const std::filesystem::path elsewhere = dir.Path() / "elsewhere";
    std::filesystem::create_symlink(elsewhere, path);
    InstanceLock lock(path);
    EXPECT_EQ(lock.Result(), Outcome::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
}
#endif

} // namespace
} // namespace servo::files
