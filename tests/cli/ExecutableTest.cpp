// servo-programmer-cli as a user runs it: a process with its own standard input, output and
// error. It never waits for an answer that cannot come, and a real compiled firmware image
// flashed through the simulated boot loader is what --sim-save finds in the flash.

#include "cli/CliFiles.h"
#include "files/InstanceLock.h"
#include "sim/SimBootLoader.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace servo::testing {
namespace {

struct ProcessResult {
    bool exited = false; // within the time limit
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool with `args`. Its standard input is a pipe that stays open, with nothing in it,
// until the run ends; output and error go to files. Killed after `limit`.
ProcessResult RunTool(const std::vector<std::string>& args, const TempDir& dir,
                      std::chrono::seconds limit = std::chrono::seconds(20)) {
    const std::string outPath = dir.File("stdout.txt"), errPath = dir.File("stderr.txt");
    int input[2];
    if (::pipe(input) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[0]);
        ::close(input[1]);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(SERVO_CLI));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(SERVO_CLI, argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            result.exited = WIFEXITED(status);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(input[1]); // only now: the tool must not have waited for it
    result.out = ReadString(outPath);
    result.err = ReadString(errPath);
    return result;
}

TEST(CliExecutable, InputThatIsNotATerminalIsNeverWaitedFor) {
    TempDir dir;
    const std::string json = dir.File("a.json");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--sim", "A", "set", "travel=100"},
                                                 {"--sim", "A", "default"},
                                                 {"--sim", "B", "write", json}}) {
        const ProcessResult refused = RunTool(args, dir);
        ASSERT_TRUE(refused.exited) << "the tool waited for standard input: " << args[2];
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find("standard input is not a terminal"), std::string::npos) << refused.err;
    }
    // With --yes it does its work without reading standard input at all.
    const ProcessResult done = RunTool({"--sim", "A", "--yes", "set", "travel=100"}, dir);
    ASSERT_TRUE(done.exited);
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "travel: 200 -> 100\n");
}

TEST(CliExecutable, OneProgramAtATimeUsesTheAdapter) {
    TempDir dir;
    // The lock of this user, in a runtime folder of the test's own.
    const std::string runtime = dir.File("runtime");
    std::filesystem::create_directory(runtime);
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before ? before : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    {
        const files::InstanceLock window(files::InstanceLockPath("servo-programmer"));
        ASSERT_EQ(window.Result(), files::InstanceLock::Outcome::Taken);
        const ProcessResult busy = RunTool({"info"}, dir);
        EXPECT_EQ(busy.status, 5) << busy.err;
        EXPECT_EQ(busy.err, "Servo Programmer is already running.\n");
        // The simulator takes no lock, and check needs no adapter.
        EXPECT_EQ(RunTool({"--sim", "A", "info"}, dir).status, 0);
        EXPECT_EQ(RunTool({"check", dir.File("none.sfw")}, dir).status, 1);
    }
    // With the lock free, the command goes on to the adapter (whether one is plugged in or not).
    const ProcessResult free = RunTool({"info"}, dir);
    EXPECT_NE(free.status, 5) << free.err;
    EXPECT_EQ(free.err.find("already running"), std::string::npos) << free.err;
    if (before)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(CliExecutable, ACompiledProgramFlashesByteForByte) {
    TempDir dir;
    // The sample program's .text as Intel HEX (objcopy), inside a firmware text.
    std::istringstream hex(ReadString(SERVO_SAMPLE_HEX));
    std::string text = "@0A1BSAMPLE01\r\n$1004\r\n$1104\r\n";
    for (std::string line; std::getline(hex, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            text += line + "\r\n";
    }
    const std::string firmware = WriteFirmwareFile(dir, "sample.sfw", text);
    const std::vector<std::uint8_t> image = ReadBytes(SERVO_SAMPLE_BIN);
    ASSERT_GT(image.size(), 200u) << "the sample program was built";

    const ProcessResult checked = RunTool({"check", firmware}, dir);
    EXPECT_EQ(checked.status, 0) << checked.err;
    char range[64];
    std::snprintf(range, sizeof range, "address ranges: 0x%04X-0x%04X\n", SERVO_SAMPLE_ADDRESS,
                  static_cast<unsigned>(SERVO_SAMPLE_ADDRESS + image.size() - 1));
    EXPECT_NE(checked.out.find(range), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("erase records: 2\n"), std::string::npos) << checked.out;

    const ProcessResult flashed =
        RunTool({"--sim", "A", "--sim-save", dir.File("saved"), "--yes", "flash", firmware}, dir,
                std::chrono::seconds(60));
    ASSERT_TRUE(flashed.exited);
    ASSERT_EQ(flashed.status, 0) << flashed.err;
    EXPECT_NE(flashed.err.find("Success Update!"), std::string::npos) << flashed.err;

    const std::vector<std::uint8_t> flash = ReadBytes(dir.File("saved/boot-flash.bin"));
    ASSERT_EQ(flash.size(), sim::SimBootLoader::FlashSize);
    const auto at = flash.begin() + SERVO_SAMPLE_ADDRESS;
    EXPECT_TRUE(std::equal(image.begin(), image.end(), at)) << "the flash holds the program";
    EXPECT_TRUE(std::all_of(flash.begin(), at, [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(at + static_cast<long>(image.size()), flash.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
}

} // namespace
} // namespace servo::testing
