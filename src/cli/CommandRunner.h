#pragma once

// The commands that talk to the adapter, each over one session: the session object of the
// window with the console as its front end. Every command takes the adapter, prepares it and
// runs poll ticks until the servo is identified or 2 s pass; the commands that need the servo's
// identity then read it as Read does. The session's commands do the work, each handed the
// file given; the console renders the result each returns.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/ConsolePlatform.h"
#include "cli/ConsoleView.h"
#include "results/Messages.h"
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
    // Ends a command that did not succeed; adds a message when its outcome told the user nothing.
    template <class Result> int Failed(const Result& result, const std::string& fallback) {
        if (!results::TellsUser(results::Messages(result)))
            env_.err << ProgramName << ": " << fallback << "\n" << std::flush;
        return ExitFailed;
    }
    int Refuse(const std::string& message);
    std::string FamilyName() const;
    ServoFamily Family() const { return session_.Link().CurrentFamily; }

    const Options& options_;
    Environment& env_;
    ConsolePlatform platform_;
    ConsoleView view_;
    ConsoleTimer pollTimer_;
    ConsoleTimer restartTimer_;
    session::Session session_;
    results::ReadResult read_; // the last Read's
};

} // namespace servo::cli
