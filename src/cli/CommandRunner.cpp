/*
 * Runs the adapter commands over one session whose front end is the console view and platform. Run
 * dispatches on the command. Most commands go through Identify, which attaches the adapter, runs
 * poll ticks until a servo appears and then reads its parameters into read_ and the view's
 * editors. Write and Flash check their file before the adapter is touched. Each changing command
 * then asks Confirm, calls one session operation and turns its outcome into an exit status through
 * Failed or Refuse. After a session Read or Write, LetPollRestart runs the restart tick the window
 * would get later.
 */
#include "cli/CommandRunner.h"

#include "cipher/FileBytes.h"
#include "firmware/FirmwareSummary.h"
#include "cli/Settings.h"
#include "cli/SettingsDocument.h"
#include "files/AtomicWrite.h"
#include "link/PresencePoll.h"

#include <chrono>
#include <map>

namespace servo::cli {

namespace {

// How long a command waits for the poll to identify the servo.
constexpr auto IdentifyWithin = std::chrono::milliseconds(2000);
// The restart timer's interval; the runner never waits it out, since LetPollRestart runs the tick
// as soon as the timer is armed.
constexpr int RestartTimerMs = 300;

// Only the text's tail is lowered, so the suffix must be given in lower case: "Out.JSON" matches
// ".json", but a suffix ".JSON" could never match.
bool EndsWith(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size())
        return false;
    std::string tail = text.substr(text.size() - suffix.size());
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == suffix;
}

// "No adapter found." becomes "servo-programmer-cli: No adapter found.\n".
std::string Message(const std::string& text) {
    return std::string(ProgramName) + ": " + text + "\n";
}

// Returns an empty string both for an empty file and on failure, so callers must test error, not
// the text.
std::string ReadTextFile(const std::string& path, std::string& error) {
    // A settings file is small; anything near this size is not one.
    constexpr std::uintmax_t MaxSettingsFile = 1024 * 1024;
    // The size limit is reported through tooLarge, separately from error, so both are checked.
    const cipher::FileRead file = cipher::ReadRegularFile(cipher::PathFromUtf8(path), MaxSettingsFile);
    if (!file.error.empty()) {
        error = "cannot read " + path + ": " + file.error;
        return {};
    }
    if (file.tooLarge) {
        error = path + " is too large for a settings file";
        return {};
    }
    return std::string(file.bytes.begin(), file.bytes.end());
}

} // namespace

// session_ is declared after platform_, view_ and both timers, so they are built before it takes
// them; reordering the fields would hand it unbuilt objects.
CommandRunner::CommandRunner(const Options& options, Environment& environment, link::HidEnumerator& hid)
    : options_(options), env_(environment), platform_(environment.err), view_(environment.err),
      pollTimer_(link::PollIntervalMs), restartTimer_(RestartTimerMs),
      session_(hid, platform_, pollTimer_, restartTimer_, session::Views::Of(view_)) {
    // --trace lets session debug lines through; skipPauses makes every pause move the clock
    // instead of sleeping.
    platform_.showDebug = options.trace;
    platform_.skipPauses = environment.skipPauses;
}

// Runs on every way out of a command, the early returns included.
CommandRunner::~CommandRunner() {
    session_.Release();
}

// Only the adapter commands have a path here; List and Check fall through to ExitUsage.
int CommandRunner::Run() {
    switch (options_.command) {
    case Command::Info:
        return Info();
    case Command::Read:
        return Read();
    case Command::Write:
        return Write();
    case Command::Set:
        return Set();
    case Command::Default:
        return Default();
    case Command::Import:
        return Import();
    case Command::Flash:
        return Flash();
    case Command::List:
    case Command::Check:
        break;
    }
    return ExitUsage;
}

// For problems the runner finds itself; unlike Failed, it always prints its message.
int CommandRunner::Refuse(const std::string& message) {
    env_.err << Message(message) << std::flush;
    return ExitFailed;
}

// For letter A this gives "FamilyA".
std::string CommandRunner::FamilyName() const {
    return "Family" + std::string(FamilyLetter(Family()));
}

// The name is added only when the identity label held one; labels are Latin-1 and converted for
// the terminal.
std::string CommandRunner::ServoDescription() const {
    std::string text = "the " + FamilyName() + " servo";
    if (const auto& name = view_.ShownIdentity().name)
        text += " " + Latin1ToUtf8(*name);
    return text;
}

// Returns ExitDone only with an adapter that is both open and ready; a missing and an unready
// adapter both give ExitNoAdapter.
int CommandRunner::Attach() {
    session_.WatchDevices();
    const link::LinkState& link = session_.Link();
    // An open error is already in the log, so "No adapter found." is printed only when no open was
    // attempted or none failed.
    if (!link.AdapterDevice) {
        // An adapter that could not be opened has been reported in the log.
        if (session_.Watcher().LastOpenError().empty())
            env_.err << Message("No adapter found.");
        return ExitNoAdapter;
    }
    if (!link.AdapterReady) {
        env_.err << Message("The adapter was found but did not get ready (its mode cannot be set).");
        return ExitNoAdapter;
    }
    return ExitDone;
}

// link is a reference into the session, so each PollTick's update is seen by the loop condition.
// The loop ends when the servo is present, the adapter stops being ready, the poll timer is
// disabled or 2 s pass on the platform clock. With skipPauses each sleep moves that clock on, so
// the 2 s limit still ends the loop without real waiting.
void CommandRunner::WaitForServo() {
    const link::LinkState& link = session_.Link();
    const DateTime start = platform_.Now();
    while (!link.ServoPresent && link.AdapterReady && pollTimer_.Enabled() &&
           platform_.Now() - start < IdentifyWithin) {
        platform_.SleepMs(pollTimer_.Interval());
        session_.PollTick();
    }
}

// Nothing runs unless a Read or Write armed the timer.
void CommandRunner::LetPollRestart() {
    if (restartTimer_.Enabled())
        session_.RestartTick();
}

// Read runs even when the poll saw no servo, because Read can identify a family the poll does not;
// the family is judged only after it.
int CommandRunner::Identify() {
    if (const int status = Attach(); status != ExitDone)
        return status;
    WaitForServo();
    read_ = session_.Read();
    LetPollRestart();
    if (Family() == ServoFamily::FamilyNone) {
        env_.err << Message("No servo identified.");
        return ExitNoServo;
    }
    // Shown, PolledShown and RecognisedOnly all count as identified; any other outcome ends
    // through Failed, which prints the fallback only when the session's messages told the user
    // nothing.
    switch (read_.outcome) {
    case results::ReadOutcome::Shown:
    case results::ReadOutcome::PolledShown:
    case results::ReadOutcome::RecognisedOnly:
        return ExitDone;
    default:
        return Failed(read_, "The servo's parameters could not be read.");
    }
}

// --yes accepts without reading input. Otherwise one line is read; only an answer starting with y
// or Y accepts, so "yes" goes ahead, while "ok", an empty line or end of input declines.
bool CommandRunner::Confirm(const std::string& question) {
    if (options_.yes)
        return true;
    env_.err << question << " [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(env_.in, answer))
        answer.clear();
    if (!answer.empty() && (answer[0] == 'y' || answer[0] == 'Y'))
        return true;
    // A declined question prints this, and the callers then end with ExitFailed.
    env_.err << Message("Nothing was changed.") << std::flush;
    return false;
}

// The document carries an empty settings list, so only the family and identity are printed.
int CommandRunner::Info() {
    if (const int status = Identify(); status != ExitDone)
        return status;
    env_.out << ToText({Family(), view_.ShownIdentity(), {}}) << std::flush;
    return ExitDone;
}

int CommandRunner::Read() {
    if (const int status = Identify(); status != ExitDone)
        return status;
    const ServoFamily family = Family();
    // Without -o a FamilyE read still prints; only saving to a file is refused.
    if (family == ServoFamily::FamilyE && options_.output)
        return Refuse("A FamilyE servo has no settings to save: the window shows no editors for it.");

    const SettingsDocument document{family, view_.ShownIdentity(),
                                    ReadSettings(view_.Editors().Values(), family)};
    // JSON is chosen by --json or by the output's suffix: "-o out.JSON" writes JSON without
    // --json, and "-o out.bin --json" does too.
    const bool json = options_.json || (options_.output && EndsWith(*options_.output, ".json"));
    if (!options_.output) {
        env_.out << (json ? ToJson(document) : ToText(document)) << std::flush;
        return ExitDone;
    }
    const std::string& path = *options_.output;
    // The JSON text goes through the atomic write, so a failed write does not leave a partial file
    // at path.
    if (json) {
        const std::string text = ToJson(document);
        const std::string error = files::WriteFileAtomically(
            cipher::PathFromUtf8(path),
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        if (!error.empty())
            return Refuse("cannot write " + path + ": " + error);
        env_.err << Message("Wrote " + path + ".");
        return ExitDone;
    }
    // The window's Save, had the editors just shown this block: the block goes to ParamBlock,
    // Save lays the editors over it and writes the file.
    session_.PutWorkingBlock(family, read_.block);
    // Any outcome other than Saved ends through Failed, which falls back to the "cannot write"
    // line.
    const results::SaveResult saved = session_.Save(path, view_);
    if (saved.outcome != results::SaveOutcome::Saved)
        return Failed(saved, "cannot write " + path + ".");
    env_.err << Message("Wrote " + path + ".");
    return ExitDone;
}

int CommandRunner::Write() {
    // front() needs at least one argument; the FILE is the first.
    const std::string& path = options_.arguments.front();
    // A JSON file is read and its size checked before Identify, so an unreadable file fails
    // without touching the adapter.
    const bool json = EndsWith(path, ".json");
    std::string text;
    if (json) {
        std::string error;
        text = ReadTextFile(path, error);
        if (!error.empty())
            return Refuse(error);
    }
    if (const int status = Identify(); status != ExitDone)
        return status;
    if (Family() == ServoFamily::FamilyE)
        return Refuse("A FamilyE servo has no settings to write: the window shows no editors for it.");

    if (json) {
        // The file is parsed for the identified family; on success it replaces every editor value,
        // not just those it names.
        const EditorsFromFile file = EditorsFromJson(text, Family());
        if (!file.editors)
            return Refuse(path + ": " + file.error);
        view_.Editors().Values() = *file.editors;
    } else {
        // The window's Open: refused for the wrong size or FamilyB marker, else shown. A file of
        // another servo is taken only with --force (--yes answers the question to write, not this).
        const results::OpenResult opened = session_.Open(
            path, options_.force ? files::OtherServoFile::Accepted : files::OtherServoFile::Refused);
        // Only reachable without --force; the message names both servos so the user can tell which
        // file this is.
        if (opened.outcome == results::OpenOutcome::OtherServo)
            return Refuse(path + " holds the parameters of the servo " + Latin1ToUtf8(opened.fileName) +
                          ", not of " + ServoDescription() + "; give --force to write it anyway.");
        if (opened.outcome != results::OpenOutcome::Shown)
            return Failed(opened, path + " is not a parameter file of " + FamilyName() + ".");
    }
    if (!Confirm("Write the settings of " + path + " to " + ServoDescription() + "?"))
        return ExitFailed;
    // The session writes from the view's editors, which hold either the JSON values or the opened
    // file.
    const results::WriteResult written = session_.Write(view_);
    LetPollRestart();
    return written.outcome == results::WriteOutcome::Done ? ExitDone
                                                          : Failed(written, "The settings were not written.");
}

int CommandRunner::Set() {
    if (const int status = Identify(); status != ExitDone)
        return status;
    const ServoFamily family = Family();
    if (family == ServoFamily::FamilyE)
        return Refuse("A FamilyE servo has no settings to change: the window shows no editors for it.");

    // Changes go to a copy, so the diff below can compare old with new and the view is changed
    // only after confirmation.
    EditorState changed = view_.Editors().Values();
    std::vector<const Setting*> named;
    // Each argument is NAME=VALUE; a later assignment to the same name overrides an earlier one in
    // changed, and the first bad value refuses the whole command before anything is written.
    for (const std::string& assignment : options_.arguments) {
        const auto eq = assignment.find('=');
        const Setting* setting = FindSetting(assignment.substr(0, eq));
        const ParsedValue value = ParseTypedValue(*setting, assignment.substr(eq + 1), family);
        if (!value.value)
            return Refuse(value.error);
        ChangeSetting(*setting, *value.value, changed, family);
        named.push_back(setting);
    }
    // Checked after all assignments, against the final state: naming a level together with
    // overload_protection=false is refused, whichever order they come in.
    for (const Setting* setting : named)
        if (!IsStored(*setting, changed, family))
            return Refuse(std::string(setting->name) + " is stored only while overload_protection is true.");

    // Every value that changed, old and new (a setting stored only in one of the states shows "-").
    std::map<std::string_view, std::pair<std::string, std::string>> diff;
    for (const NamedSetting& s : ReadSettings(view_.Editors().Values(), family))
        diff[s.setting->name].first = FormatValue(*s.setting, s.value, family);
    for (const NamedSetting& s : ReadSettings(changed, family))
        diff[s.setting->name].second = FormatValue(*s.setting, s.value, family);
    int changes = 0;
    // Walking AllSettings prints changes in the settings' own order rather than the map's
    // alphabetical one, and skips unchanged values.
    for (const Setting& s : AllSettings()) {
        const auto it = diff.find(s.name);
        if (it == diff.end() || it->second.first == it->second.second)
            continue;
        const auto& [before, after] = it->second;
        env_.out << s.name << ": " << (before.empty() ? "-" : before) << " -> "
                 << (after.empty() ? "-" : after) << "\n";
        ++changes;
    }
    env_.out << std::flush;
    // Setting a value to what it already is changes nothing; this ends with ExitDone and asks no
    // question.
    if (changes == 0) {
        env_.err << Message("No setting changes; nothing was written.");
        return ExitDone;
    }
    if (!Confirm("Write " + std::string(changes == 1 ? "this change" : "these changes") + " to " +
                 ServoDescription() + "?"))
        return ExitFailed;
    // The view takes the new values only now, after confirmation, because session_.Write reads
    // them from it.
    view_.Editors().Values() = changed;
    const results::WriteResult written = session_.Write(view_);
    LetPollRestart();
    return written.outcome == results::WriteOutcome::Done ? ExitDone
                                                          : Failed(written, "The settings were not written.");
}

// Restoring defaults needs no parameters, so only a servo the poll cannot see triggers a Read.
int CommandRunner::Default() {
    if (const int status = Attach(); status != ExitDone)
        return status;
    WaitForServo();
    if (!session_.Link().ServoPresent) {
        // The poll does not recognise every family; Read may.
        read_ = session_.Read();
        LetPollRestart();
        if (Family() == ServoFamily::FamilyNone) {
            env_.err << Message("No servo identified.");
            return ExitNoServo;
        }
    }
    if (!Confirm("Restore the default parameters of " + ServoDescription() + "?"))
        return ExitFailed;
    // The outcome's messages decide whether the fallback line about a busy or absent adapter is
    // printed.
    const results::DefaultResult restored = session_.RestoreDefaults();
    return restored.outcome == results::DefaultOutcome::Done
               ? ExitDone
               : Failed(restored, "The adapter took no command: it is busy or gone.");
}

// The dump file is checked only by the session's write, after Identify and confirmation.
int CommandRunner::Import() {
    const std::string& path = options_.arguments.front();
    if (const int status = Identify(); status != ExitDone)
        return status;
    if (!Confirm("Write the block of the service dump " + path + " to " + ServoDescription() + "?"))
        return ExitFailed;
    // The session reads the dump from path itself; the runner hands it only the file name.
    const results::DumpWriteResult written = session_.WriteServiceDump(path);
    LetPollRestart();
    return written.outcome == results::DumpWriteOutcome::Done
               ? ExitDone
               : Failed(written, "The service dump was not written.");
}

int CommandRunner::Flash() {
    const std::string& path = options_.arguments.front();
    // The pre-flight: a file the update would refuse is refused before any report.
    const firmware::FirmwareSummary file = firmware::SummariseFirmwareFile(session_.Cipher(), path);
    if (file.problem)
        return Refuse(path + ": " + *file.problem);

    if (const int status = Attach(); status != ExitDone)
        return status;
    WaitForServo();
    // Flash does no Read, so a servo the poll did not identify is named generically.
    const std::string target = session_.Link().ServoPresent ? ServoDescription() : "the servo on the adapter";
    // The last entry is the total: an update of lines giving {0, 16, ..., 4097} asks about 4097
    // records; an empty list gives 0.
    const int records = file.recordsThroughLine.empty() ? 0 : file.recordsThroughLine.back();

    // The update checks the file again, asks the boot loader for its version and then asks
    // these two questions before anything is erased.
    firmware::UpdateDecisions decisions;
    // Both callbacks capture by reference and run only inside UpdateFirmware below, while this
    // frame is alive. The summary is printed before the question, so even with --yes it still
    // appears.
    decisions.goAhead = [&](const firmware::UpdateSummary& summary) {
        env_.err << firmware::UpdateSummaryText(summary) << std::flush;
        return Confirm("Replace the firmware of " + target + " with " + path + " (" + std::to_string(records) +
                       " records)?");
    };
    // --force decides alone; no question is asked, and --yes does not pass a model mismatch.
    decisions.flashDespiteMismatch = [&](const firmware::UpdateSummary& summary) {
        if (options_.force) {
            env_.err << Message(firmware::ModelMismatchText(summary) + " Flashing anyway (--force).") << std::flush;
            return true;
        }
        env_.err << Message(firmware::ModelMismatchText(summary) + " Add --force to flash it anyway.")
                 << std::flush;
        return false;
    };

    FlashProgress progress(env_.err, env_.errIsTerminal, file.recordsThroughLine);
    // Progress lines from the update now drive the bar instead of the log.
    view_.ShowProgressOn(&progress);
    const results::UpdateResult updated = session_.UpdateFirmware(path, decisions);
    // Detached before progress is destroyed at the end of this function, so the view never keeps a
    // dangling pointer.
    view_.ShowProgressOn(nullptr);
    // Draws the last count, which throttling may have skipped, and ends the bar's line.
    progress.Finish();
    return updated.outcome == results::UpdateOutcome::Done ? ExitDone
                                                           : Failed(updated, "The firmware was not updated.");
}

} // namespace servo::cli
