/*
 * Runs a program as a separate process in two steps. StartChild creates a pipe, forks, points the
 * child's standard output at the pipe and executes the program with the extra environment entries.
 * FinishChild reads the pipe to its end, reaps the child with wait4 for its exit status and peak
 * memory, and parses the output into key/value pairs. The pid of -1 left by a failed pipe or fork
 * carries through to a result whose started stays false.
 */
#include "ChildProcess.h"

#include "Measure.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace servo::bench {

namespace {

// Each "key number" line becomes an entry; for example, "own-ns 1200000" gives own-ns = 1.2e6.
// Lines without a number second are skipped, and a repeated key keeps its last value.
std::map<std::string, double> ParseValues(const std::string& output) {
    std::map<std::string, double> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        double value = 0;
        if (fields >> key >> value)
            values[key] = value;
    }
    return values;
}

} // namespace

RunningChild StartChild(const std::string& program, const std::vector<std::string>& arguments,
                        const Environment& environment) {
    RunningChild child;
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of the executed program. The dup2 below gives standard output
    // a copy without that flag, so only that copy survives execv.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return child;

    // The strings are built before fork and outlive execv, since argv points into them.
    std::vector<std::string> argvStrings = {program};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : argvStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    child.spawnNs = WallNs();
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return child;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        execv(program.c_str(), argv.data());
        // _exit rather than exit, so the forked copy neither runs the harness's exit handlers nor
        // flushes its copied stdio buffers. Status 127 makes Ok() false.
        _exit(127);
    }
    close(pipeFds[1]);
    child.pid = pid;
    child.outputFd = pipeFds[0];
    return child;
}

ChildResult FinishChild(const RunningChild& child) {
    ChildResult result;
    result.spawnNs = child.spawnNs;
    if (child.pid < 0)
        return result;
    result.started = true;
    char buffer[4096];
    ssize_t n = 0;
    // The pipe is drained before waiting, because a child whose output filled the pipe would block
    // on write and never exit. EOF comes once every holder of the write end has closed it.
    while ((n = read(child.outputFd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(child.outputFd);

    int status = 0;
    rusage usage{};
    // Retried on EINTR. Any other failure returns with started set but exitStatus -1, so Ok() is
    // false.
    while (wait4(child.pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return result;
    }
    result.endNs = WallNs();
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.maxRssKiB = usage.ru_maxrss;
    result.values = ParseValues(result.output);
    return result;
}

std::string OwnFolder() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().string();
}

} // namespace servo::bench
