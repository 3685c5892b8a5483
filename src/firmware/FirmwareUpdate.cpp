#include "firmware/FirmwareUpdate.h"

#include "firmware/FirmwareRecords.h"
#include "link/Protocol.h"
#include "results/Messages.h"

#include <algorithm>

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

} // namespace

FirmwareUpdate::FirmwareUpdate(link::LinkState& state, link::Transport& transport,
                               link::AdapterLink& adapterLink, UpdateView& view, cipher::TXAes& xs1,
                               Platform& platform, Timer& pollTimer, std::function<void()> readServo)
    : state_(state), transport_(transport), adapterLink_(adapterLink), view_(view), xs1_(xs1),
      platform_(platform), pollTimer_(pollTimer), readServo_(std::move(readServo)),
      random_([this] { return RandomPayloadByte(platform_.Random()); }) {}

results::UpdateResult FirmwareUpdate::Announced(results::UpdateResult result) {
    results::Announce(result, view_, adapterLink_, platform_);
    return result;
}

results::UpdateResult FirmwareUpdate::Update(const std::optional<std::string>& path,
                                             const UpdateDecisions& decisions) {
    using results::UpdateOutcome;
    pollTimer_.SetEnabled(false);
    if (!state_.AdapterReady || state_.PollInProgress)
        return Announced({UpdateOutcome::NotReady});

    // The whole file is decoded and checked before any report: a file that is not whole, or
    // that the update could not send whole, is refused before the servo is touched.
    if (!path) {
        RestartPoll();
        return {UpdateOutcome::NotChosen};
    }
    const FirmwareSummary file = SummariseFirmwareFile(xs1_, *path); // the dialog's UTF-8
    if (file.problem) {
        const auto result = Announced({UpdateOutcome::Refused, *file.problem});
        RestartPoll();
        return result;
    }

    const bool modeSwitched = NeedsModeSwitch();
    if (modeSwitched) {
        transport_.SwitchAdapterMode(ModeForUpdate); // its outcome is not looked at
        if (readServo_) {
            readServo_();
        }
    }

    const BootVersionReply version = RequestBootVersion();
    if (version[0] != 'V') {
        const auto result = Announced({UpdateOutcome::NoBootLoader});
        adapterLink_.SendResetSequence();
        RestartPoll();
        return result;
    }
    view_.LogMessage(BootVersionLine(version));
    if (IsTooOld(version)) {
        const auto result = Announced({UpdateOutcome::BootLoaderTooOld});
        adapterLink_.SendResetSequence();
        RestartPoll();
        return result;
    }

    const UpdateSummary summary{*path,         file, state_.ServoName, state_.ServoFirmware,
                                BootVersionText(version), BootModelCode(version)};
    if (auto declined = Decline(summary, decisions))
        return *declined;

    const std::optional<SessionMask> mask = ExchangeKey();
    if (!mask) {
        adapterLink_.SendResetSequence();
        RestartPoll();
        return Announced({UpdateOutcome::KeyExchangeFailed});
    }

    view_.LogMessage(UpdateWarning);
    view_.RepaintHiddenLog();

    const results::UpdateResult sent = SendRecords(file.lines, *mask);
    if (sent.outcome != UpdateOutcome::Done)
        return sent;
    return Complete(modeSwitched);
}

std::optional<results::UpdateResult> FirmwareUpdate::Decline(const UpdateSummary& summary,
                                                             const UpdateDecisions& decisions) {
    using results::UpdateOutcome;
    if (!decisions.goAhead || !decisions.goAhead(summary))
        return Declined({UpdateOutcome::Declined});
    if (summary.ModelMismatch() && (!decisions.flashDespiteMismatch || !decisions.flashDespiteMismatch(summary))) {
        results::UpdateResult result{UpdateOutcome::ModelMismatchDeclined};
        result.fileModel = summary.FileModel();
        result.bootModel = summary.bootModel;
        return Declined(std::move(result));
    }
    return std::nullopt;
}

results::UpdateResult FirmwareUpdate::Declined(results::UpdateResult result) {
    Announced(result);
    Abort();
    return result;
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

results::UpdateResult FirmwareUpdate::SendRecords(const std::vector<std::string>& lines,
                                                 const SessionMask& mask) {
    using results::UpdateOutcome;
    // A failed record is announced, and then the update is aborted.
    auto failed = [this](results::UpdateResult result) {
        Announced(result);
        Abort();
        return result;
    };
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::string& line = lines[j];
        if (IsEraseRecord(line)) {
            const auto params = ReadEraseParams(line);
            if (!params) {
                // The pre-flight check refuses such a file; nothing half-read is ever sent.
                return failed({UpdateOutcome::RecordNotSent, {}, j});
            }
            const Payload payload = BuildErasePayload(params->first, params->second, random_);
            if (SendRecord(payload, mask) != EraseAcknowledge)
                return failed({UpdateOutcome::EraseFailed, {}, j});
        }
        if (IsDataRecord(line)) {
            const auto bytes = ReadDataBytes(line);
            const auto data = bytes ? BuildDataPayload(*bytes, random_) : std::nullopt;
            if (!data)
                return failed({UpdateOutcome::RecordNotSent, {}, j});
            const std::optional<std::uint8_t> reply = SendRecord(data->payload, mask);
            if (reply != data->expectedAnswer)
                return failed({UpdateOutcome::WriteFailed, {}, j, reply});
        }
        ShowProgress(j, lines.size());
    }
    return {UpdateOutcome::Done};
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
    // The share of the text walked once this line is done: the last line makes 100 %.
    const std::size_t percent = (line + 1) * 100 / lineCount;
    // The visible log shows the warning and the latest percentage.
    view_.ClearVisibleLog();
    view_.AppendVisibleLogLine(UpdateWarning);
    view_.AddProgressLine(std::to_string(percent) + "%");
    view_.RepaintLogScene();
}

results::UpdateResult FirmwareUpdate::Complete(bool modeSwitched) {
    if (modeSwitched) {
        transport_.SwitchAdapterMode(ModeAfterUpdate);
    }
    adapterLink_.SendResetSequence();
    // The servo comes back with new firmware: the next poll identifies it afresh.
    state_.UpdateFinished();
    RestartPoll();
    return Announced({results::UpdateOutcome::Done});
}

void FirmwareUpdate::Abort() {
    // The poll stays stopped on this path.
    adapterLink_.SendResetSequence();
    Announced({results::UpdateOutcome::Cancelled});
}

void FirmwareUpdate::RestartPoll() {
    pollTimer_.SetEnabled(true);
}

} // namespace servo::firmware
