#pragma once

// The commands that talk to the adapter, each over one session: the session object of the
// window with the console as its front end. Every command takes the adapter, prepares it and
// runs poll ticks until the servo is identified or 2 s pass; the commands that need the servo's
// identity then read it as Read does. The command bar's operations do the work; the console
// answers their dialogs with the files given and judges their outcome by their log lines.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/ConsolePlatform.h"
#include "cli/ConsoleView.h"
#include "session/Session.h"

#include <string>

namespace servo::cli {

class CommandRunner {
public:
    CommandRunner(const Options& options, Environment& environment, link::HidEnumerator& hid);
    ~CommandRunner();
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    int Run();

private:
    int Info();
    int Read();
    int Write();
    int Set();
    int Default();
    int Import();
    int Flash();

    // Takes and prepares the adapter: ExitDone or ExitNoAdapter.
    int Attach();
    // Poll ticks until a servo is identified, 2 s pass or the adapter is gone.
    void WaitForServo();
    // Attach, wait, then Read: ExitDone, or the status to end with.
    int Identify();
    // The one-shot timer's tick that Read and Write arm (the window's comes 300 ms later).
    void LetPollRestart();
    // Asks on the terminal unless --yes; false when declined.
    bool Confirm(const std::string& question);
    // The servo as the confirmation questions name it: "the FamilyA servo SV-A100".
    std::string ServoDescription() const;
    // Ends a command whose log line has told what happened; adds a message when none did.
    int Failed(std::size_t mark, const std::string& fallback);
    int Refuse(const std::string& message);
    std::string FamilyName() const;
    ServoFamily Family() const { return session_.Link().CurrentFamily; }

    const Options& options_;
    Environment& env_;
    ConsolePlatform platform_;
    ConsoleView view_;
    ConsoleTimer tmr1_;
    ConsoleTimer tmr2_;
    session::Session session_;
};

} // namespace servo::cli
