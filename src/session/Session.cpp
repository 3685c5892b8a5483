/*
 * Runs every command and every timer or device event of the session one at a time, sharing the
 * flag running_. A command that arrives while anything runs returns its busy value and does
 * nothing. An event that arrives then is recorded as a bit in pending_ and delivered once the
 * running work ends. Each command also tells the listener when it starts and ends, and the Write
 * commands report to files_ when the working block was replaced.
 */
#include "session/Session.h"

namespace servo::session {

Session::Session(link::HidEnumerator& hid, Platform& platform, Timer& pollTimer, Timer& restartTimer,
                 const Views& views, files::Disk& disk)
    : pollTimer_(pollTimer), restartTimer_(restartTimer), xs1_(platform), watcher_(hid),
      transport_(link_, platform),
      adapter_(link_, transport_, watcher_, views.log, views.adapter, views.identity, platform, pollTimer),
      poll_(link_, transport_, views.log, views.identity, views.parameters, views.commandBar, platform,
            pollTimer, restartTimer),
      commands_({link_, paramBlock_, transport_, adapter_, poll_, views.log, views.identity, views.parameters,
                 views.commandBar, platform, pollTimer, restartTimer, xs1_}),
      files_(link_, paramBlock_, adapter_, views.log, views.parameters, platform, disk),
      update_(link_, transport_, adapter_, views.log, xs1_, platform, pollTimer,
              [this] { commands_.Read(); }) {
    // The watcher reports device arrivals and removals to adapter_.
    watcher_.SetListener(&adapter_);
}

template <class Work> void Session::RunEvent(Pending event, Work work) {
    if (running_ != Running::Nothing) {
        // An event that repeats while work runs collapses into one bit: two poll ticks during a
        // command lead to a single PollTick afterwards.
        pending_ |= static_cast<unsigned>(event);
        return;
    }
    // The End guard resets running_ even if work throws, and delivery of deferred events happens
    // only after that reset, so they can run.
    running_ = Running::Event;
    struct End {
        Session& session;
        ~End() { session.running_ = Running::Nothing; }
    };
    {
        const End end{*this};
        work();
    }
    DeliverPending();
}

template <class Result, class Work> Result Session::RunCommand(Result busy, Work work) {
    if (running_ != Running::Nothing)
        return busy;
    running_ = Running::Command;
    // The listener learns of the start before the work runs, and of the end in End's destructor,
    // before any deferred event runs.
    if (commandListener_)
        commandListener_(true);
    struct End {
        Session& session;
        ~End() {
            session.running_ = Running::Nothing;
            if (session.commandListener_)
                session.commandListener_(false);
        }
    };
    Result result = busy;
    {
        const End end{*this};
        result = work();
    }
    DeliverPending();
    return result;
}

void Session::DeliverPending() {
    // pending_ is copied and cleared first, so bits set again while delivering are kept for the
    // next delivery and not dropped or run twice.
    const unsigned pending = pending_;
    pending_ = 0;
    if (pending & static_cast<unsigned>(Pending::Watch))
        WatchDevices();
    // Restart and poll ticks run only if their timer is still enabled, because the work just ended
    // may have switched it off. Delivery order is watch, then restart, then poll.
    if ((pending & static_cast<unsigned>(Pending::Restart)) && restartTimer_.Enabled())
        RestartTick();
    if ((pending & static_cast<unsigned>(Pending::Poll)) && pollTimer_.Enabled())
        PollTick();
}

void Session::WatchDevices() {
    RunEvent(Pending::Watch, [this] { watcher_.Poll(); });
}

void Session::PollTick() {
    RunEvent(Pending::Poll, [this] { poll_.Tick(); });
}

void Session::RestartTick() {
    RunEvent(Pending::Restart, [this] { poll_.RestartTick(); });
}

results::ReadResult Session::Read() {
    return RunCommand(results::ReadResult{results::ReadOutcome::Busy}, [this] { return commands_.Read(); });
}

results::WriteResult Session::Write(link::EditorInput& editors) {
    return RunCommand(results::WriteResult{results::WriteOutcome::Busy}, [this, &editors] {
        // WorkingBlockTaken runs on WriteFailed as well as Done, because in both cases the servo's
        // block was read into the working block before the write.
        const results::WriteResult written = commands_.Write(editors);
        // The servo's block was read into the working block before the write.
        if (written.outcome == results::WriteOutcome::Done ||
            written.outcome == results::WriteOutcome::WriteFailed)
            files_.WorkingBlockTaken(link_.CurrentFamily);
        return written;
    });
}

results::DumpWriteResult Session::WriteServiceDump(const std::optional<std::string>& path) {
    return RunCommand(results::DumpWriteResult{results::DumpWriteOutcome::Busy}, [this, &path] {
        const results::DumpWriteResult written = commands_.WriteServiceDump(path);
        // The dump's block was imported into the working block.
        if (written.outcome == results::DumpWriteOutcome::Done ||
            written.outcome == results::DumpWriteOutcome::WriteFailed)
            files_.WorkingBlockTaken(link_.CurrentFamily);
        return written;
    });
}

results::DefaultResult Session::RestoreDefaults() {
    return RunCommand(results::DefaultResult{results::DefaultOutcome::Busy},
                      [this] { return commands_.RestoreDefaults(); });
}

results::OpenResult Session::Open(const std::string& path, files::OtherServoFile otherServo) {
    return RunCommand(results::OpenResult{results::OpenOutcome::Busy, {}},
                      [this, &path, otherServo] { return files_.Open(path, otherServo); });
}

void Session::PutWorkingBlock(ServoFamily family, std::span<const std::uint8_t> block) {
    // Goes straight to files_ without RunCommand, so there is no busy check, no listener call and
    // no delivery of deferred events.
    files_.PutWorkingBlock(family, block);
}

results::SaveResult Session::Save(const std::string& path, link::EditorInput& editors) {
    return RunCommand(results::SaveResult{results::SaveOutcome::Busy, {}},
                      [this, &path, &editors] { return files_.Save(path, editors); });
}

bool Session::RunServiceKeyword(files::SaveKeyword keyword) {
    // Gives true once the keyword has run, and false (the busy value) when another command was
    // running.
    return RunCommand(false, [this, keyword] {
        files_.RunKeyword(keyword);
        return true;
    });
}

results::UpdateResult Session::UpdateFirmware(const std::optional<std::string>& path,
                                              const firmware::UpdateDecisions& decisions) {
    // The path may be nullopt when the dialog was cancelled; update_ decides what that means.
    return RunCommand(results::UpdateResult{results::UpdateOutcome::Busy},
                      [this, &path, &decisions] { return update_.Update(path, decisions); });
}

} // namespace servo::session
