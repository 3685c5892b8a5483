/*
 * Name overloads are picked by the outcome enum's type and return each enumerator's own spelling.
 * Fields overloads build one line from a result, starting with Name of its outcome and adding
 * labelled fields. Text fields are quoted, so an empty one still shows as "".
 */
#pragma once

// The commands' outcomes by name, and the results as text that shows every field, for test
// tables and their failure messages. Each Name has a case for every outcome and no default: an
// outcome added without a name here breaks the build of the tests (-Wswitch).

#include "link/ServoFamily.h"
#include "results/Results.h"

#include <cstdint>
#include <string>

namespace servo::testing {

// The using enum is scoped to each function, because several enums share enumerator names such as
// Busy and Done.
inline const char* Name(results::ReadOutcome o) {
    using enum results::ReadOutcome;
    switch (o) {
    case Busy:
        return "Busy";
    case NotReady:
        return "NotReady";
    case RestartPending:
        return "RestartPending";
    case Shown:
        return "Shown";
    case RecognisedOnly:
        return "RecognisedOnly";
    case NotRecognised:
        return "NotRecognised";
    case ReadFailed:
        return "ReadFailed";
    case PolledShown:
        return "PolledShown";
    case PolledReadFailed:
        return "PolledReadFailed";
    }
    // Reached only by a value that matches none of the enumerators; the caller then gets nullptr.
    return nullptr;
}

inline const char* Name(results::WriteOutcome o) {
    using enum results::WriteOutcome;
    switch (o) {
    case Busy:
        return "Busy";
    case NotReady:
        return "NotReady";
    case RestartPending:
        return "RestartPending";
    case ReadFailed:
        return "ReadFailed";
    case WriteFailed:
        return "WriteFailed";
    case Done:
        return "Done";
    }
    return nullptr;
}

inline const char* Name(results::DumpWriteOutcome o) {
    using enum results::DumpWriteOutcome;
    switch (o) {
    case Busy:
        return "Busy";
    case NotReady:
        return "NotReady";
    case RestartPending:
        return "RestartPending";
    case Refused:
        return "Refused";
    case Unreadable:
        return "Unreadable";
    case WriteFailed:
        return "WriteFailed";
    case Done:
        return "Done";
    }
    return nullptr;
}

inline const char* Name(results::DefaultOutcome o) {
    using enum results::DefaultOutcome;
    switch (o) {
    case Busy:
        return "Busy";
    case NotReady:
        return "NotReady";
    case Failed:
        return "Failed";
    case Done:
        return "Done";
    }
    return nullptr;
}

inline const char* Name(results::OpenOutcome o) {
    using enum results::OpenOutcome;
    switch (o) {
    case Busy:
        return "Busy";
    case Shown:
        return "Shown";
    case Unreadable:
        return "Unreadable";
    case WrongFile:
        return "WrongFile";
    case OtherServo:
        return "OtherServo";
    }
    return nullptr;
}

inline const char* Name(results::SaveOutcome o) {
    using enum results::SaveOutcome;
    switch (o) {
    case Busy:
        return "Busy";
    case Saved:
        return "Saved";
    case NothingToSave:
        return "NothingToSave";
    case WriteFailed:
        return "WriteFailed";
    }
    return nullptr;
}

inline const char* Name(results::UpdateOutcome o) {
    using enum results::UpdateOutcome;
    switch (o) {
    case Busy:
        return "Busy";
    case NotReady:
        return "NotReady";
    case NoBootLoader:
        return "NoBootLoader";
    case BootLoaderTooOld:
        return "BootLoaderTooOld";
    case NotChosen:
        return "NotChosen";
    case Cancelled:
        return "Cancelled";
    case Refused:
        return "Refused";
    case Declined:
        return "Declined";
    case ModelMismatchDeclined:
        return "ModelMismatchDeclined";
    case KeyExchangeFailed:
        return "KeyExchangeFailed";
    case EraseFailed:
        return "EraseFailed";
    case RecordNotSent:
        return "RecordNotSent";
    case WriteFailed:
        return "WriteFailed";
    case Done:
        return "Done";
    }
    return nullptr;
}

// Every field of a result, as text.
inline std::string Fields(const results::ReadResult& r) {
    // Gives the outcome, the family's name, then each block byte as a space and two upper-case hex
    // digits: a block {0x0A, 0xFF} ends ", block 0A FF".
    std::string text = std::string(Name(r.outcome)) + " family " + FamilyName(r.family) + ", block";
    for (std::uint8_t b : r.block) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        // The high nibble, then the low nibble, each looked up in Hex; the braced list appends
        // three characters.
        text += {' ', Hex[b >> 4], Hex[b & 15]};
    }
    return text;
}
inline std::string Fields(const results::WriteResult& r) {
    // The text is the outcome's name alone.
    return Name(r.outcome);
}
inline std::string Fields(const results::DumpWriteResult& r) {
    // The reason and error are quoted, so a missing text shows as "" rather than vanishing from
    // the message.
    return std::string(Name(r.outcome)) + " reason \"" + r.reason + "\" error \"" + r.error + "\"";
}
inline std::string Fields(const results::DefaultResult& r) {
    return Name(r.outcome);
}
inline std::string Fields(const results::OpenResult& r) {
    return std::string(Name(r.outcome)) + " error \"" + r.error + "\"";
}
inline std::string Fields(const results::SaveResult& r) {
    return std::string(Name(r.outcome)) + " error \"" + r.error + "\"";
}
inline std::string Fields(const results::UpdateResult& r) {
    // The line is printed in decimal, and the reply as a number or "none". The models part is
    // added only if either model text is set, file model first: fileModel "A" with an empty
    // bootModel gives " models A/".
    return std::string(Name(r.outcome)) + " reason \"" + r.reason + "\" line " + std::to_string(r.line) +
           " reply " + (r.reply ? std::to_string(*r.reply) : std::string("none")) +
           (r.fileModel.empty() && r.bootModel.empty() ? "" : " models " + r.fileModel + "/" + r.bootModel);
}

} // namespace servo::testing
