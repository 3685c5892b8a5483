#include "files/InstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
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
// A holder that dies without cleaning up (a crash) leaves the lock free for the next start.
TEST_F(InstanceLockTest, AProcessThatDiesFreesTheLock) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held(path);
        const char taken = held.Result() == Outcome::Taken ? 'y' : 'n';
        (void)!::write(ready[1], &taken, 1);
        ::pause(); // until killed
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    {
        InstanceLock whileHeld(path);
        EXPECT_EQ(whileHeld.Result(), Outcome::HeldElsewhere) << "held by another process";
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    InstanceLock after(path);
    EXPECT_EQ(after.Result(), Outcome::Taken);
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
