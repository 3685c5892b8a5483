// servo-programmer-cli: every command of the window from the command line. See --help.

#include "cli/Cli.h"
#include "files/InstanceLock.h"
#include "link/HidapiBackend.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <unistd.h>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    servo::cli::Environment env(std::cin, std::cout, std::cerr);
    env.inIsTerminal = ::isatty(STDIN_FILENO) == 1;
    env.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    env.openHardware = [](std::string& error) -> std::unique_ptr<servo::link::HidEnumerator> {
        auto hid = std::make_unique<servo::link::HidapiEnumerator>();
        if (!hid->Initialised()) {
            error = hid->InitError();
            return nullptr;
        }
        return hid;
    };
    // The window's lock: one program at a time uses the adapter. Held until the process ends.
    std::optional<servo::files::InstanceLock> lock;
    env.takeInstanceLock = [&lock] {
        using Outcome = servo::files::InstanceLock::Outcome;
        lock.emplace(servo::files::InstanceLockPath("servo-programmer"));
        if (lock->Result() == Outcome::HeldElsewhere)
            return false;
        if (lock->Result() == Outcome::Unavailable)
            std::fprintf(stderr, "servo-programmer-cli: running without the single-copy lock %s: %s\n",
                         lock->Path().string().c_str(), lock->Error().c_str());
        return true;
    };
    return servo::cli::RunCli(args, env);
}
