#pragma once

// The one mapping from the commands' outcomes to what the user is told: lines in the message
// log, an error in the standard error display, and the adapter's status LED. The commands
// announce an outcome at the point where it is reached, so the LED's report keeps its place
// among the other reports; front ends render the outcome itself and never read the log.
//
// The update's failures after the key exchange (EraseFailed, RecordNotSent, WriteFailed) and its
// declines after the summary (Declined, ModelMismatchDeclined) are followed by the abort: the
// servo is reset and then Cancelled's announcement is made. A refused file (Refused) is told in
// one log line and nothing else: no report has been sent then, so there is no LED and no reset.

#include "link/AdapterLink.h"
#include "link/LinkView.h"
#include "platform/Platform.h"
#include "results/Results.h"

#include <string>
#include <vector>

namespace servo::results {

enum class Led { Green = 1, Red = 0 };

struct Step {
    enum class Kind { Line, Error, Led } kind = Kind::Line;
    std::string text; // Line, Error
    Led led = Led::Red;

    static Step LogLine(std::string text) { return {Kind::Line, std::move(text), Led::Red}; }
    static Step ErrorBox(std::string text) { return {Kind::Error, std::move(text), Led::Red}; }
    static Step SetLed(Led led) { return {Kind::Led, {}, led}; }
    bool operator==(const Step&) const = default;
};

using Announcement = std::vector<Step>;

Announcement Messages(const ReadResult& result);
Announcement Messages(const WriteResult& result);
Announcement Messages(const DumpWriteResult& result);
Announcement Messages(const DefaultResult& result);
Announcement Messages(const OpenResult& result);
Announcement Messages(const SaveResult& result);
Announcement Messages(const UpdateResult& result);

// The line that tells of a file of another servo (OpenOutcome::OtherServo), with both names.
std::string OtherServoText(const OpenResult& result);

// Whether the announcement tells the user anything (a line or an error; the LED alone does not).
bool TellsUser(const Announcement& announcement);

// Makes the announcement: each line into the log, each error into the error display, the LED
// through the adapter (which lights it only on adapters that have one).
void Announce(const Announcement& announcement, link::MessageLog& log, link::AdapterLink& adapter,
              Platform& platform);

template <class Result>
void Announce(const Result& result, link::MessageLog& log, link::AdapterLink& adapter, Platform& platform) {
    Announce(Messages(result), log, adapter, platform);
}

} // namespace servo::results
