// servo-programmer-cli: every command of the window from the command line. See --help.

#include "cli/Cli.h"
#include "link/HidapiBackend.h"

#include <cstdio>
#include <iostream>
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
    return servo::cli::RunCli(args, env);
}
