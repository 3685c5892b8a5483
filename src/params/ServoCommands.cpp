#include "params/ServoCommands.h"

#include "files/ServiceDump.h"
#include "link/FamilyTable.h"
#include "link/ServoIdentity.h"
#include "link/ServoMemoryMap.h"
#include "params/WriteFrame.h"

#include <array>

namespace servo::params {

namespace {

constexpr std::uint16_t IdentityRecordAddress = 0x0000;
constexpr std::size_t IdentityRecordSize = 4;
constexpr std::uint8_t DefaultsDone = 0xAA;

} // namespace

void ServoCommands::Succeeded(const char* message) {
    c_.log.LogMessage(message);
    c_.adapter.SetStatusLed(1);
}

void ServoCommands::Failed(const char* message) {
    c_.log.LogMessage(message);
    c_.adapter.SetStatusLed(0);
}

bool ServoCommands::PausePoll() {
    if (c_.tmr2.Enabled())
        return false;
    c_.tmr2.SetEnabled(true);
    c_.tmr1.SetEnabled(false);
    return true;
}

void ServoCommands::imgReadClick() {
    const bool shift = c_.platform.ShiftHeld();
    if (shift && c_.log.VisibleLogText().find(PowerDialogKeyword) != std::string::npos) {
        c_.powerDialog.ShowPowerDialog();
        return;
    }
    link::LinkState& s = c_.state;
    if (!s.AdapterReady || s.PollInProgress) {
        Failed("Error 01:Please check connect of module!");
        return;
    }
    if (!PausePoll())
        return;

    const link::FamilyDescription& current = link::Describe(s.CurrentFamily);
    if (!current.readRecognises) {
        std::array<std::uint8_t, ParamBlockSize> buffer{};
        std::span<std::uint8_t> block(buffer.data(), current.blockSize);
        if (c_.transport.ReadServoMemory(link::Cmd::ReadMemory, current.readAddress, block)) {
            c_.parameters.ShowBlock(current.family, block);
            c_.log.LogMessage("Success read parameter!");
        } else {
            c_.log.LogMessage("Error 03:Can't read parameter!");
        }
        return;
    }

    std::array<std::uint8_t, IdentityRecordSize> record{};
    ServoFamily family = ServoFamily::FamilyNone;
    if (c_.transport.ReadServoMemory(link::Cmd::StatusQuery, IdentityRecordAddress, record))
        family = link::FamilyFromIdentityRecord(record);
    if (family == ServoFamily::FamilyNone) {
        Failed("Error 02:Please check connect of module!");
        s.ServoNotRecognised();
        c_.identity.ResetIdentityLabels();
        return;
    }
    s.FamilyRecognised(family);
    c_.identity.SetFirmwareLabel(link::IdentityBox::Main,
                                 "Firmware: " + link::HexVersionText(record[1], record[2], record[3]));

    c_.platform.SleepMs(ReadBlockPauseMs);
    const link::FamilyDescription& d = link::Describe(family);
    std::array<std::uint8_t, ParamBlockSize> buffer{};
    std::span<std::uint8_t> block(buffer.data(), d.blockSize);
    if (!c_.transport.ReadServoMemory(link::Cmd::ReadMemory, d.readAddress, block)) {
        Failed("Error 03:Can't read parameter!");
        return;
    }
    if (!d.hasEditors || !d.identityInBlock)
        return; // FamilyE: recognised, nothing shown

    const link::IdentityOffsets& identity = *d.identityInBlock;
    s.ServoIdentified(link::TakeServoName(block.subspan(identity.name, 8)));
    if (d.identityBox == link::IdentityBox::Main) {
        // Read shows the name and the date in the main box only.
        const link::ManufactureDate date = link::DateInBlock(block, identity.day);
        c_.identity.SetServoNameLabel(link::IdentityBox::Main, "Servo Name: " + s.ServoName);
        c_.identity.SetManufactureLabel(link::IdentityBox::Main, "Manufacture: " + link::DateText(date));
    }
    c_.poll.DecideUpdate(family, block);
    if (!d.defaultOffered)
        c_.commandBar.SetDefaultEnabled(false);
    c_.parameters.ShowBlock(family, block);
    Succeeded("Success read parameter!");
}

link::ExchangeResult ServoCommands::WriteBlock(ServoFamily family, std::span<const std::uint8_t> block) {
    const link::FamilyDescription& d = link::Describe(family);
    if (d.writesFrame) {
        const auto frame = WriteFrameFamilyD(block.first<FamilyDBlockSize>());
        return c_.transport.WriteServoMemory(link::Cmd::WriteMemory, d.writeAddress, frame);
    }
    return c_.transport.WriteServoMemory(link::Cmd::WriteMemory, d.writeAddress, block.first(d.writeLength));
}

void ServoCommands::img5Click() {
    link::LinkState& s = c_.state;
    if (!s.AdapterReady || s.CurrentFamily == ServoFamily::FamilyNone || s.PollInProgress) {
        Failed("Error 05:Please check connect or module");
        return;
    }
    if (!PausePoll())
        return;
    if (c_.platform.ShiftHeld()) {
        HighLevelWrite();
        return;
    }

    const link::FamilyDescription& d = link::Describe(s.CurrentFamily);
    std::array<std::uint8_t, ParamBlockSize> current{};
    std::span<std::uint8_t> block(current.data(), d.blockSize);
    if (!c_.transport.ReadServoMemory(link::Cmd::ReadMemory, d.readAddress, block)) {
        Failed("Error 04:Can't read parameter!");
        return;
    }
    std::copy(block.begin(), block.end(), c_.paramBlock.begin());
    std::span<std::uint8_t> image = c_.paramBlock.first(d.blockSize);
    if (d.hasEditors)
        c_.parameters.ApplyEditors(d.family, image);
    if (WriteBlock(d.family, image))
        Succeeded("Success write parameter!");
    else
        Failed("Error 06:Can't write parameter!");
}

void ServoCommands::HighLevelWrite() {
    c_.log.LogMessage("High Level Write Mode!");
    switch (files::ImportServiceDump(c_.paramBlock, c_.state.ServoName, c_.platform, c_.log, c_.aes)) {
    case files::ImportResult::Imported:
        break;
    case files::ImportResult::Refused:
        Failed("Error 506:Can't write parameter!");
        return;
    case files::ImportResult::Aborted:
        return; // the error has been shown; nothing is written
    }
    if (!WriteBlock(c_.state.CurrentFamily, c_.paramBlock)) {
        Failed("Error 507:Can't write parameter!");
        return;
    }
    Succeeded("Success write parameter!");
    c_.tmr1.SetEnabled(false);
    c_.platform.SleepMs(HighLevelRestartPauseMs);
    c_.tmr1.SetEnabled(true);
}

void ServoCommands::vgcrnrbtnCornerButton9Click() {
    if (!c_.state.AdapterReady || c_.state.PollInProgress)
        return;
    std::array<std::uint8_t, 1> answer{};
    if (c_.transport.ReadServoMemory(link::Cmd::RestoreDefaults, IdentityRecordAddress, answer) &&
        answer[0] == DefaultsDone)
        c_.log.LogMessage("Success to default!");
    else
        c_.log.LogMessage("Error! Can't set default!");
}

} // namespace servo::params
