/*
 * Runs the servo commands the user starts. Each command checks the link state, pauses the presence
 * poll by arming the restart timer, talks to the servo through the transport, and returns a result
 * record that it usually also announces. Read either reads the current family's block directly,
 * when that family's description does not recognise on read, or first queries the identity record
 * to learn the family and firmware. Write and WriteServiceDump both finish in WriteBlock, which
 * chooses a framed or plain write from the family description. RestoreDefaults checks readiness
 * but does not pause the poll.
 */
#include "params/ServoCommands.h"

#include "files/ServiceDump.h"
#include "link/FamilyTable.h"
#include "link/ServoIdentity.h"
#include "link/ServoMemoryMap.h"
#include "params/WriteFrame.h"
#include "results/Messages.h"

#include <array>

namespace servo::params {

namespace {

constexpr std::uint16_t IdentityRecordAddress = 0x0000;
constexpr std::size_t IdentityRecordSize = 4;
constexpr std::uint8_t DefaultsDone = 0xAA;

} // namespace

// Hands the result to results::Announce with the log, adapter and platform, then returns it
// unchanged, so a call site can announce and return in one expression.
template <class Result> Result ServoCommands::Announced(Result result) {
    results::Announce(result, c_.log, c_.adapter, c_.platform);
    return result;
}

bool ServoCommands::PausePoll() {
    // An enabled restart timer means an earlier command already paused the poll. A new exchange is
    // then refused, and callers return RestartPending without announcing it.
    if (c_.restartTimer.Enabled())
        return false;
    c_.restartTimer.SetEnabled(true);
    c_.pollTimer.SetEnabled(false);
    return true;
}

results::ReadResult ServoCommands::Read() {
    using results::ReadOutcome;
    link::LinkState& s = c_.state;
    if (!s.AdapterReady || s.PollInProgress)
        return Announced(results::ReadResult{ReadOutcome::NotReady});
    if (!PausePoll())
        return {ReadOutcome::RestartPending};

    const link::FamilyDescription& current = link::Describe(s.CurrentFamily);
    if (!current.readRecognises) {
        // The buffer is sized for ParamBlockSize, and the span limits the read to the current
        // family's blockSize.
        std::array<std::uint8_t, ParamBlockSize> buffer{};
        std::span<std::uint8_t> block(buffer.data(), current.blockSize);
        if (!c_.transport.ReadServoMemory(link::Cmd::ReadMemory, current.readAddress, block))
            return Announced(results::ReadResult{ReadOutcome::PolledReadFailed, current.family});
        c_.parameters.ShowBlock(current.family, block);
        return Announced(
            results::ReadResult{ReadOutcome::PolledShown, current.family, {block.begin(), block.end()}});
    }

    std::array<std::uint8_t, IdentityRecordSize> record{};
    ServoFamily family = ServoFamily::FamilyNone;
    // A failed status query leaves family at FamilyNone, so a transport failure and an unknown
    // identity record both take the NotRecognised path.
    if (c_.transport.ReadServoMemory(link::Cmd::StatusQuery, IdentityRecordAddress, record))
        family = link::FamilyFromIdentityRecord(record);
    if (family == ServoFamily::FamilyNone) {
        // The result is announced before ServoNotRecognised and ResetIdentityLabels change the
        // state and the labels.
        const auto result = Announced(results::ReadResult{ReadOutcome::NotRecognised});
        s.ServoNotRecognised();
        c_.identity.ResetIdentityLabels();
        return result;
    }
    s.FamilyRecognised(family);
    // Record bytes 1 to 3 form the firmware version text.
    s.FirmwareVersionRead(link::HexVersionText(record[1], record[2], record[3]));
    c_.identity.SetFirmwareLabel(link::IdentityBox::Main, "Firmware: " + s.ServoFirmware);

    // Waits ReadBlockPauseMs (70 ms) between the status query and the block read.
    c_.platform.SleepMs(ReadBlockPauseMs);
    const link::FamilyDescription& d = link::Describe(family);
    std::array<std::uint8_t, ParamBlockSize> buffer{};
    std::span<std::uint8_t> block(buffer.data(), d.blockSize);
    // From here on the newly recognised family's description is used, not the one for
    // CurrentFamily from before the query.
    if (!c_.transport.ReadServoMemory(link::Cmd::ReadMemory, d.readAddress, block))
        return Announced(results::ReadResult{ReadOutcome::ReadFailed, family});
    // This early result is returned without being announced, although the failed read above is
    // announced.
    if (!d.hasEditors || !d.identityInBlock)
        return {ReadOutcome::RecognisedOnly, family}; // FamilyE: recognised, nothing shown

    const link::IdentityOffsets& identity = *d.identityInBlock;
    // The state takes the 8 name bytes for every family with identity in the block. The name and
    // date labels below are set only when the family's identity box is the main one.
    s.ServoIdentified(link::TakeServoName(block.subspan(identity.name, 8)));
    if (d.identityBox == link::IdentityBox::Main) {
        // Read shows the name and the date in the main box only.
        const link::ManufactureDate date = link::DateInBlock(block, identity.day);
        c_.identity.SetServoNameLabel(link::IdentityBox::Main, "Servo Name: " + s.ServoName);
        c_.identity.SetManufactureLabel(link::IdentityBox::Main, "Manufacture: " + link::DateText(date));
    }
    // The poll gets the block before the parameters are shown.
    c_.poll.DecideUpdate(family, block);
    // Default is only ever switched off here, never on, so families that offer it leave the button
    // as it was.
    if (!d.defaultOffered)
        c_.commandBar.SetDefaultEnabled(false);
    c_.parameters.ShowBlock(family, block);
    return Announced(results::ReadResult{ReadOutcome::Shown, family, {block.begin(), block.end()}});
}

link::ExchangeResult ServoCommands::WriteBlock(ServoFamily family, std::span<const std::uint8_t> block) {
    const link::FamilyDescription& d = link::Describe(family);
    if (d.writesFrame) {
        // block.first<FamilyDBlockSize>() requires the block to hold at least FamilyDBlockSize
        // bytes. The frame built from them is sent in place of the raw block.
        const auto frame = WriteFrameFamilyD(block.first<FamilyDBlockSize>());
        return c_.transport.WriteServoMemory(link::Cmd::WriteMemory, d.writeAddress, frame);
    }
    // How much is sent is set by writeLength from the family description, independently of the
    // blockSize used for reading.
    return c_.transport.WriteServoMemory(link::Cmd::WriteMemory, d.writeAddress, block.first(d.writeLength));
}

bool ServoCommands::ReadyToWrite() const {
    const link::LinkState& s = c_.state;
    return s.AdapterReady && s.CurrentFamily != ServoFamily::FamilyNone && !s.PollInProgress;
}

results::WriteResult ServoCommands::Write(link::EditorInput& editors) {
    using results::WriteOutcome;
    if (!ReadyToWrite())
        return Announced(results::WriteResult{WriteOutcome::NotReady});
    if (!PausePoll())
        return {WriteOutcome::RestartPending};

    const link::FamilyDescription& d = link::Describe(c_.state.CurrentFamily);
    std::array<std::uint8_t, ParamBlockSize> current{};
    std::span<std::uint8_t> block(current.data(), d.blockSize);
    // Write reads the servo's block again so that bytes no editor covers keep the servo's current
    // values. A failed read returns before anything is written.
    if (!c_.transport.ReadServoMemory(link::Cmd::ReadMemory, d.readAddress, block))
        return Announced(results::WriteResult{WriteOutcome::ReadFailed});
    // The fresh block is copied into the shared paramBlock, which is also where WriteServiceDump's
    // import lands, and the editors are applied to that copy.
    std::copy(block.begin(), block.end(), c_.paramBlock.begin());
    std::span<std::uint8_t> image = c_.paramBlock.first(d.blockSize);
    // Families without editors have their block written back exactly as it was read.
    if (d.hasEditors)
        editors.ApplyEditors(d.family, image);
    return Announced(results::WriteResult{WriteBlock(d.family, image) ? WriteOutcome::Done
                                                                      : WriteOutcome::WriteFailed});
}

results::DumpWriteResult ServoCommands::WriteServiceDump(const std::optional<std::string>& path) {
    using results::DumpWriteOutcome;
    if (!ReadyToWrite())
        return Announced(results::DumpWriteResult{DumpWriteOutcome::NotReady});
    if (!PausePoll())
        return {DumpWriteOutcome::RestartPending};

    c_.log.LogMessage("High Level Write Mode!");
    // ImportServiceDump fills paramBlock from the chosen file, given the current servo name and
    // the aes object. A Refused or Aborted import returns before any write.
    const files::DumpImport import = files::ImportServiceDump(path, c_.paramBlock, c_.state.ServoName, c_.aes);
    switch (import.result) {
    case files::ImportResult::Imported:
        break;
    case files::ImportResult::Refused:
        return Announced(results::DumpWriteResult{DumpWriteOutcome::Refused, import.reason, {}});
    case files::ImportResult::Aborted:
        return Announced(results::DumpWriteResult{DumpWriteOutcome::Unreadable, {}, import.error});
    }
    // The whole ParamBlockSize span is passed in, and WriteBlock trims it to the family's write
    // length or frame.
    if (!WriteBlock(c_.state.CurrentFamily, c_.paramBlock))
        return Announced(results::DumpWriteResult{DumpWriteOutcome::WriteFailed});
    const auto result = Announced(results::DumpWriteResult{DumpWriteOutcome::Done});
    // After a successful dump write, and after the result is announced, the poll timer is switched
    // off for HighLevelRestartPauseMs (100 ms) and then switched on again.
    c_.pollTimer.SetEnabled(false);
    c_.platform.SleepMs(HighLevelRestartPauseMs);
    c_.pollTimer.SetEnabled(true);
    return result;
}

results::DefaultResult ServoCommands::RestoreDefaults() {
    using results::DefaultOutcome;
    // Unlike Write, this does not require a known family and does not pause the poll. Its NotReady
    // result is returned without being announced.
    if (!c_.state.AdapterReady || c_.state.PollInProgress)
        return {DefaultOutcome::NotReady};
    std::array<std::uint8_t, 1> answer{};
    // The restore is sent as a one-byte read at the identity record address. Only an answer byte
    // equal to DefaultsDone counts as Done, so a successful exchange with any other answer is
    // Failed.
    const bool done = c_.transport.ReadServoMemory(link::Cmd::RestoreDefaults, IdentityRecordAddress, answer) &&
                      answer[0] == DefaultsDone;
    return Announced(results::DefaultResult{done ? DefaultOutcome::Done : DefaultOutcome::Failed});
}

} // namespace servo::params
