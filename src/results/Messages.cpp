/*
 * Turns each command's outcome into an Announcement, an ordered list of steps: log lines, error
 * displays and status LED settings. Each Messages overload switches over its outcome; outcomes
 * that have nothing to tell (Busy, RestartPending and the like) fall out of the switch and give an
 * empty list. The helpers Line, Red and Green build the common shapes, and Announce later carries
 * the steps out in list order through the log, the platform and the adapter. TellsUser lets a
 * caller learn whether an announcement says anything beyond the LED.
 */
#include "results/Messages.h"

#include <cstdio>

namespace servo::results {

namespace {

// One log line and no LED step, so the LED keeps whatever state it had.
Announcement Line(std::string text) {
    return {Step::LogLine(std::move(text))};
}

// The line comes before the LED step, so Announce writes the log line first and then sets the LED.
Announcement Red(std::string text) {
    return {Step::LogLine(std::move(text)), Step::SetLed(Led::Red)};
}

Announcement Green(std::string text) {
    return {Step::LogLine(std::move(text)), Step::SetLed(Led::Green)};
}

std::string WriteErrorLine(std::uint8_t reply, std::size_t line) {
    char text[48];
    std::snprintf(text, sizeof text, "-->0x%.2x at %zu line", static_cast<unsigned>(reply), line);
    return text;
}

} // namespace

std::string OtherServoText(const OpenResult& result) {
    return "The file holds the parameters of the servo \"" + result.fileName +
           "\", the servo on the adapter is \"" + result.servoName + "\".";
}

// The polled outcomes log the same texts as Shown and ReadFailed, but without an LED step. Busy,
// RestartPending and RecognisedOnly announce nothing.
Announcement Messages(const ReadResult& result) {
    switch (result.outcome) {
    case ReadOutcome::NotReady:
        return Red("Error 01:Please check connect of module!");
    case ReadOutcome::Shown:
        return Green("Success read parameter!");
    case ReadOutcome::NotRecognised:
        return Red("Error 02:Please check connect of module!");
    case ReadOutcome::ReadFailed:
        return Red("Error 03:Can't read parameter!");
    case ReadOutcome::PolledShown:
        return Line("Success read parameter!");
    case ReadOutcome::PolledReadFailed:
        return Line("Error 03:Can't read parameter!");
    case ReadOutcome::Busy:
    case ReadOutcome::RestartPending:
    case ReadOutcome::RecognisedOnly:
        break;
    }
    return {};
}

Announcement Messages(const WriteResult& result) {
    switch (result.outcome) {
    case WriteOutcome::NotReady:
        return Red("Error 05:Please check connect or module");
    case WriteOutcome::ReadFailed:
        return Red("Error 04:Can't read parameter!");
    case WriteOutcome::WriteFailed:
        return Red("Error 06:Can't write parameter!");
    case WriteOutcome::Done:
        return Green("Success write parameter!");
    case WriteOutcome::Busy:
    case WriteOutcome::RestartPending:
        break;
    }
    return {};
}

Announcement Messages(const DumpWriteResult& result) {
    switch (result.outcome) {
    case DumpWriteOutcome::NotReady:
        return Red("Error 05:Please check connect or module");
    case DumpWriteOutcome::Refused: {
        // A reason, when given, goes in front of the error line, so the log reads reason, error,
        // and then the LED is set. An empty reason (cancelled or too large) leaves only the error
        // line and the LED.
        Announcement a = Red("Error 506:Can't write parameter!");
        if (!result.reason.empty())
            a.insert(a.begin(), Step::LogLine(result.reason));
        return a;
    }
    case DumpWriteOutcome::Unreadable:
        // Only the error display, with no log line and no LED.
        return {Step::ErrorBox(result.error)};
    case DumpWriteOutcome::WriteFailed:
        return Red("Error 507:Can't write parameter!");
    case DumpWriteOutcome::Done:
        return Green("Success write parameter!");
    case DumpWriteOutcome::Busy:
    case DumpWriteOutcome::RestartPending:
        break;
    }
    return {};
}

Announcement Messages(const DefaultResult& result) {
    switch (result.outcome) {
    case DefaultOutcome::Failed:
        return Line("Error! Can't set default!");
    case DefaultOutcome::Done:
        return Line("Success to default!");
    case DefaultOutcome::Busy:
    case DefaultOutcome::NotReady:
        break;
    }
    return {};
}

Announcement Messages(const OpenResult& result) {
    switch (result.outcome) {
    case OpenOutcome::Unreadable:
        return {Step::ErrorBox(result.error)};
    case OpenOutcome::WrongFile: {
        // An explanatory error, when present, is logged before the general line, as with a refused
        // dump.
        Announcement a = Line("Incorrect config file,please check it.");
        if (!result.error.empty())
            a.insert(a.begin(), Step::LogLine(result.error));
        return a;
    }
    case OpenOutcome::OtherServo:
        // The same text that ButtonCommands puts in its question before opening the file anyway.
        return Line(OtherServoText(result));
    case OpenOutcome::Busy:
    case OpenOutcome::Shown:
        break;
    }
    return {};
}

Announcement Messages(const SaveResult& result) {
    switch (result.outcome) {
    case SaveOutcome::NothingToSave:
        return Line("No parameters to save.");
    case SaveOutcome::WriteFailed:
        return {Step::ErrorBox(result.error)};
    case SaveOutcome::Busy:
    case SaveOutcome::Saved:
        break;
    }
    return {};
}

Announcement Messages(const UpdateResult& result) {
    switch (result.outcome) {
    case UpdateOutcome::NotReady:
        return Line("Error :Please check connect of module!");
    case UpdateOutcome::NoBootLoader:
        return Red("Boot Version:ERROR!");
    case UpdateOutcome::BootLoaderTooOld:
        return Line("Boot Version is too old, Can't update.Please use v1.1 software to update.");
    case UpdateOutcome::Cancelled:
        return Red("Error Update,please check connect.");
    case UpdateOutcome::Refused:
        return Line(result.reason);
    case UpdateOutcome::Declined:
        return Line("Update not confirmed: nothing was erased.");
    case UpdateOutcome::ModelMismatchDeclined:
        return Line("Firmware file is for model " + result.fileModel + ", the boot loader is model " +
                    result.bootModel + ": not flashed.");
    case UpdateOutcome::KeyExchangeFailed:
        return Line("Error Update-01 please check connect.");
    case UpdateOutcome::EraseFailed:
        return Red("Error Update-02 Erase error.");
    case UpdateOutcome::RecordNotSent:
        return Red("Firmware file line " + std::to_string(result.line) + ": record cannot be sent.");
    case UpdateOutcome::WriteFailed: {
        Announcement a = Red("Error Update-02 Write error.");
        // The reply line follows the LED step. With no reply, value_or(0) prints "-->0x00", so a
        // missing answer looks the same as a zero byte.
        a.push_back(Step::LogLine(WriteErrorLine(result.reply.value_or(0), result.line)));
        return a;
    }
    case UpdateOutcome::Done:
        return Green("Success Update!");
    case UpdateOutcome::Busy:
    case UpdateOutcome::NotChosen:
        break;
    }
    return {};
}

// True at the first step that is not an LED step. An empty announcement, or one of only SetLed
// steps, gives false; Red("x") gives true.
bool TellsUser(const Announcement& announcement) {
    for (const Step& step : announcement)
        if (step.kind != Step::Kind::Led)
            return true;
    return false;
}

void Announce(const Announcement& announcement, link::MessageLog& log, link::AdapterLink& adapter,
              Platform& platform) {
    // The steps are carried out strictly in list order, which keeps the LED change in its place
    // among the reports. The LED is passed as its enum value: Green is 1 and Red is 0.
    for (const Step& step : announcement) {
        switch (step.kind) {
        case Step::Kind::Line:
            log.LogMessage(step.text);
            break;
        case Step::Kind::Error:
            platform.ShowError(step.text);
            break;
        case Step::Kind::Led:
            adapter.SetStatusLed(static_cast<int>(step.led));
            break;
        }
    }
}

} // namespace servo::results
