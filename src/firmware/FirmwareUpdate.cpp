#include "firmware/FirmwareUpdate.h"

#include "cipher/FileBytes.h"
#include "firmware/FirmwareCheck.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareRecords.h"
#include "link/Protocol.h"

#include <algorithm>
#include <cstdio>

namespace servo::firmware {

namespace {

constexpr std::uint8_t ModeForUpdate = 0x00;
constexpr std::uint8_t ModeAfterUpdate = 0x01;

// A boot loader of the form V0?2 is too old for this update procedure.
bool IsTooOld(const BootVersionReply& reply) {
    return reply[3] == '2' && reply[1] == '0';
}

std::string BootVersionLine(const BootVersionReply& reply) {
    std::string line = "Boot Version:";
    for (std::size_t i = 0; i < 4; ++i) {
        line += static_cast<char>(reply[i]);
    }
    return line;
}

std::string WriteErrorLine(std::uint8_t reply, std::size_t line) {
    char text[48];
    std::snprintf(text, sizeof text, "-->0x%.2x at %zu line", static_cast<unsigned>(reply), line);
    return text;
}

std::string RecordNotSentLine(std::size_t line) {
    return "Firmware file line " + std::to_string(line) + ": record cannot be sent.";
}

} // namespace

FirmwareUpdate::FirmwareUpdate(link::LinkState& state, link::Transport& transport,
                               link::AdapterLink& adapterLink, UpdateView& view, cipher::TXAes& xs1,
                               Platform& platform, Timer& tmr1, std::function<void()> imgReadClick)
    : state_(state), transport_(transport), adapterLink_(adapterLink), view_(view), xs1_(xs1),
      platform_(platform), tmr1_(tmr1), imgReadClick_(std::move(imgReadClick)),
      random_([this] { return RandomPayloadByte(platform_.Random()); }) {}

void FirmwareUpdate::imgUPFClick() {
    tmr1_.SetEnabled(false);
    if (!state_.AdapterReady || state_.PollInProgress) {
        view_.LogMessage("Error :Please check connect of module!");
        return;
    }

    const bool modeSwitched = NeedsModeSwitch();
    if (modeSwitched) {
        transport_.SwitchAdapterMode(ModeForUpdate); // its outcome is not looked at
        if (imgReadClick_) {
            imgReadClick_();
        }
    }

    const BootVersionReply version = RequestBootVersion();
    if (version[0] != 'V') {
        view_.LogMessage("Boot Version:ERROR!");
        adapterLink_.SetStatusLed(0);
        adapterLink_.SendResetSequence();
        RestartPoll();
        return;
    }
    view_.LogMessage(BootVersionLine(version));
    if (IsTooOld(version)) {
        view_.LogMessage("Boot Version is too old, Can't update.Please use v1.1 software to update.");
        adapterLink_.SendResetSequence();
        RestartPoll();
        return;
    }

    const std::optional<std::string> path = platform_.OpenFileDialog(FirmwareFilterIndex);
    if (!path) {
        Abort();
        return;
    }

    // The whole file is decoded and checked before the boot loader is asked for anything that
    // changes the servo: a file that is not whole, or that the update could not send whole, is
    // refused with the firmware still intact.
    std::vector<std::string> lines;
    if (const auto problem = LoadProblem(*path, lines)) {
        view_.LogMessage(*problem);
        adapterLink_.SetStatusLed(0);
        adapterLink_.SendResetSequence();
        RestartPoll();
        return;
    }

    const std::optional<SessionMask> mask = ExchangeKey();
    if (!mask) {
        adapterLink_.SendResetSequence();
        RestartPoll();
        view_.LogMessage("Error Update-01 please check connect.");
        return;
    }

    // The header's model code and name are not compared with anything; the pre-flight check has
    // already refused a text whose line 0 is no header.
    view_.LogMessage("Update....Don't Remove device!");
    view_.RepaintHiddenLog();

    if (SendRecords(lines, *mask)) {
        Complete(modeSwitched);
    }
}

bool FirmwareUpdate::NeedsModeSwitch() const {
    return state_.CurrentFamily == ServoFamily::FamilyNone && state_.AdapterDevice &&
           state_.AdapterDevice->ProductName().find(ModeSwitchingAdapter) != std::string::npos;
}

BootVersionReply FirmwareUpdate::RequestBootVersion() {
    // SendCommand with a count of 5 sends data bytes 1 to 4: byte 0 stays unset.
    std::array<std::uint8_t, 5> request{};
    std::copy(link::BootEntryPattern.begin(), link::BootEntryPattern.end(), request.begin() + 1);
    transport_.SendCommand(link::Cmd::BootVersion, request, static_cast<int>(request.size()));
    platform_.SleepMs(BootVersionPauseMs);
    BootVersionReply reply{}; // a missing reply leaves no "V"
    transport_.ReceiveReply(reply);
    return reply;
}

std::optional<std::string> FirmwareUpdate::LoadProblem(const std::string& path,
                                                       std::vector<std::string>& lines) {
    FirmwareText text = LoadFirmwareText(xs1_, cipher::PathFromUtf8(path)); // the dialog's UTF-8
    if (!text.Loaded()) {
        return FirmwareLoadMessage(text);
    }
    if (const auto problem = CheckFirmwareText(text.lines, text.nulBeforeMoreText)) {
        return problem->what;
    }
    lines = std::move(text.lines);
    return std::nullopt;
}

std::optional<SessionMask> FirmwareUpdate::ExchangeKey() {
    Payload challenge{};
    std::generate(challenge.begin(), challenge.end(), random_);
    transport_.SendCommand(link::Cmd::KeyExchange, challenge, static_cast<int>(PayloadLength));
    Payload answer{};
    if (!transport_.ReceiveReply(answer)) {
        return std::nullopt;
    }
    return DeriveSessionMask(challenge, answer);
}

bool FirmwareUpdate::SendRecords(const std::vector<std::string>& lines, const SessionMask& mask) {
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::string& line = lines[j];
        if (IsEraseRecord(line)) {
            const auto params = ReadEraseParams(line);
            if (!params) {
                // The pre-flight check refuses such a file; nothing half-read is ever sent.
                view_.LogMessage(RecordNotSentLine(j));
                adapterLink_.SetStatusLed(0);
                Abort();
                return false;
            }
            const Payload payload = BuildErasePayload(params->first, params->second, random_);
            if (SendRecord(payload, mask) != EraseAcknowledge) {
                view_.LogMessage("Error Update-02 Erase error.");
                adapterLink_.SetStatusLed(0);
                Abort();
                return false;
            }
        }
        if (IsDataRecord(line)) {
            const auto bytes = ReadDataBytes(line);
            const auto data = bytes ? BuildDataPayload(*bytes, random_) : std::nullopt;
            if (!data) {
                view_.LogMessage(RecordNotSentLine(j));
                adapterLink_.SetStatusLed(0);
                Abort();
                return false;
            }
            const std::optional<std::uint8_t> reply = SendRecord(data->payload, mask);
            if (reply != data->expectedAnswer) {
                view_.LogMessage("Error Update-02 Write error.");
                adapterLink_.SetStatusLed(0);
                view_.LogMessage(WriteErrorLine(reply.value_or(0), j));
                Abort();
                return false;
            }
        }
        ShowProgress(j, lines.size());
    }
    return true;
}

std::optional<std::uint8_t> FirmwareUpdate::SendRecord(const Payload& payload, const SessionMask& mask) {
    const Payload masked = ApplyMask(payload, mask);
    transport_.SendCommand(link::Cmd::FirmwareRecord, masked, static_cast<int>(PayloadLength));
    std::array<std::uint8_t, 1> reply{0};
    if (!transport_.ReceiveReply(reply)) {
        // No answer is no acknowledgement, even for a record whose checksum is 0x00.
        return std::nullopt;
    }
    return reply[0];
}

void FirmwareUpdate::ShowProgress(std::size_t line, std::size_t lineCount) {
    const std::size_t percent = line * 100 / lineCount;
    view_.ClearVisibleLog();
    view_.AddProgressLine(std::to_string(percent) + "%");
    view_.RepaintLogScene();
}

void FirmwareUpdate::Complete(bool modeSwitched) {
    if (modeSwitched) {
        transport_.SwitchAdapterMode(ModeAfterUpdate);
    }
    adapterLink_.SendResetSequence();
    // The servo comes back with new firmware: the next poll identifies it afresh.
    state_.UpdateFinished();
    RestartPoll();
    view_.LogMessage("Success Update!");
    adapterLink_.SetStatusLed(1);
}

void FirmwareUpdate::Abort() {
    // The poll stays stopped on this path.
    adapterLink_.SendResetSequence();
    view_.LogMessage("Error Update,please check connect.");
    adapterLink_.SetStatusLed(0);
}

void FirmwareUpdate::RestartPoll() {
    tmr1_.SetEnabled(true);
}

} // namespace servo::firmware
