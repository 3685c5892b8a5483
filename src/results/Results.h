#pragma once

// What each command of the session did, as values a front end renders. Every command returns
// one; the log lines and the status LED that go with an outcome come from one mapping
// (results/Messages.h), so no front end needs to read the log to learn what happened.

#include "link/ServoFamily.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace servo::results {

// Read: identify the servo and show its identity and parameters.
enum class ReadOutcome {
    Busy,           // another command is running: nothing was done
    NotReady,       // no ready adapter, or the poll is in the middle of a query
    RestartPending, // a command has just run and the poll's restart is still pending: nothing done
    Shown,          // identified; identity and parameters shown
    RecognisedOnly, // identified as a family without editors: nothing to show
    NotRecognised,  // no identity record, or one of no known family
    ReadFailed,     // identified, but its parameter block could not be read
    PolledShown,    // a family that Read does not identify: the polled family's block read and shown
    PolledReadFailed,
};

struct ReadResult {
    ReadResult(ReadOutcome outcome = ReadOutcome::NotReady, ServoFamily family = ServoFamily::FamilyNone,
               std::vector<std::uint8_t> block = {})
        : outcome(outcome), family(family), block(std::move(block)) {}
    ReadOutcome outcome;
    ServoFamily family;              // the family read (or polled)
    std::vector<std::uint8_t> block; // the block shown (Shown, PolledShown)
};

// Write: read the servo's block again, lay the editor values over it and write it back.
enum class WriteOutcome { Busy, NotReady, RestartPending, ReadFailed, WriteFailed, Done };

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::NotReady;
};

// Writing the block of a service dump (the Write with Shift held).
enum class DumpWriteOutcome {
    Busy,
    NotReady,
    RestartPending,
    Refused,    // the dump was refused: not for this servo, not readable as a dump (nothing written)
    Unreadable, // the dump could not be read or parsed: an error was shown (nothing written)
    WriteFailed,
    Done,
};

struct DumpWriteResult {
    DumpWriteResult(DumpWriteOutcome outcome = DumpWriteOutcome::NotReady, std::string reason = {},
                    std::string error = {})
        : outcome(outcome), reason(std::move(reason)), error(std::move(error)) {}
    DumpWriteOutcome outcome;
    std::string reason; // Refused: why the dump was refused, when it says (empty: cancelled or too large)
    std::string error;  // Unreadable: the error shown
};

// Default: ask the servo to restore its default parameters.
enum class DefaultOutcome { Busy, NotReady, Failed, Done };

struct DefaultResult {
    DefaultOutcome outcome = DefaultOutcome::NotReady;
};

// Open: show the parameters of a parameter file.
enum class OpenOutcome {
    Busy,
    Shown,      // the file's block replaced the working block and is shown (if the family has editors)
    Unreadable, // the file could not be read: an error was shown
    WrongFile,  // not a parameter file of the current family (size, marker, a settings document's family)
    OtherServo, // the file names another servo than the one identified: nothing replaced (fileName,
                // servoName); opened again with the mismatch accepted, it is shown
};

struct OpenResult {
    OpenResult(OpenOutcome outcome = OpenOutcome::WrongFile, std::string error = {})
        : outcome(outcome), error(std::move(error)) {}
    OpenOutcome outcome;
    std::string error;     // Unreadable: why; WrongFile: why, when a settings document was refused
    std::string fileName;  // OtherServo: the servo name the file holds
    std::string servoName; // OtherServo: the identified servo's name

    static OpenResult ForOtherServo(std::string fileName, std::string servoName) {
        OpenResult r{OpenOutcome::OtherServo};
        r.fileName = std::move(fileName);
        r.servoName = std::move(servoName);
        return r;
    }
    bool operator==(const OpenResult&) const = default;
};

// Save: store the parameters shown in a parameter file.
enum class SaveOutcome {
    Busy,
    Saved,
    NothingToSave, // no family whose editors make a block
    WriteFailed,   // the file could not be written: an error was shown; nothing was replaced
};

struct SaveResult {
    SaveResult(SaveOutcome outcome = SaveOutcome::NothingToSave, std::string error = {})
        : outcome(outcome), error(std::move(error)) {}
    SaveOutcome outcome;
    std::string error; // WriteFailed: why
};

// The firmware update.
enum class UpdateOutcome {
    Busy,
    NotReady,
    NoBootLoader,      // the boot loader did not answer its version request
    BootLoaderTooOld,  // a boot loader this procedure cannot update
    NotChosen,         // no file was chosen: nothing was sent
    Cancelled,         // the update was ended after the boot loader answered: the servo was reset
    Refused,           // the file cannot be flashed whole (reason): nothing was sent
    Declined,          // the front end did not go ahead after the summary: reset, nothing erased
    ModelMismatchDeclined, // the file's model code is not the boot loader's, and flashing
                           // anyway was not confirmed (fileModel, bootModel): reset, nothing erased
    KeyExchangeFailed, // the boot loader did not answer the key exchange: nothing erased
    EraseFailed,       // an erase record was not acknowledged (line)
    RecordNotSent,     // a record could not be built (line); the check rules this out
    WriteFailed,       // a data record was not acknowledged (line, reply)
    Done,
};

struct UpdateResult {
    UpdateResult(UpdateOutcome outcome = UpdateOutcome::NotReady, std::string reason = {},
                 std::size_t line = 0, std::optional<std::uint8_t> reply = std::nullopt)
        : outcome(outcome), reason(std::move(reason)), line(line), reply(reply) {}
    UpdateOutcome outcome;
    std::string reason;                // Refused: the pre-flight's line
    std::size_t line;                  // EraseFailed, RecordNotSent, WriteFailed: the firmware text line
    std::optional<std::uint8_t> reply; // WriteFailed: the boot loader's answer, if any came
    std::string fileModel;             // ModelMismatchDeclined: the file header's model code ("0A1B"),
    std::string bootModel;             // and the boot loader's
};

} // namespace servo::results
