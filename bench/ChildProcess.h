#pragma once

// Runs a program of the benchmark as a process of its own and collects what it printed, its
// exit status and its resource usage (peak memory), for the figures that must not share a
// process with the harness.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace servo::bench {

struct ChildResult {
    bool started = false;
    int exitStatus = -1;                  // the exit code, or -1 when it did not exit normally
    std::string output;                   // its standard output
    long maxRssKiB = 0;                   // peak resident memory
    std::int64_t spawnNs = 0;             // monotonic clock just before it was started
    std::int64_t endNs = 0;               // monotonic clock once it had ended
    std::map<std::string, double> values; // the "key value" lines of its output

    bool Ok() const { return started && exitStatus == 0; }
    double Value(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? 0.0 : found->second;
    }
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A started child whose output has not been collected yet.
struct RunningChild {
    int pid = -1;
    int outputFd = -1;
    std::int64_t spawnNs = 0;
};

// Starts `program` with `arguments`; `environment` entries are set (or replaced) in its
// environment. FinishChild waits for it and collects its results.
RunningChild StartChild(const std::string& program, const std::vector<std::string>& arguments,
                        const Environment& environment = {});
ChildResult FinishChild(const RunningChild& child);

// Both at once.
inline ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                            const Environment& environment = {}) {
    return FinishChild(StartChild(program, arguments, environment));
}

// The folder of the running executable (the benchmark programs are built side by side).
std::string OwnFolder();

} // namespace servo::bench
