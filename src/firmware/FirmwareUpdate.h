#pragma once

// The firmware update: stops the presence poll, takes the firmware file the user chose, decodes
// and checks it, asks the servo's boot loader for its version, shows the front end a summary
// and takes its decisions (UpdateDecisions), agrees the session mask with the boot loader,
// sends every erase and data record of the file as one masked command each and verifies each
// answer, then resets the servo and lets the next poll identify it afresh. It returns what
// happened (results::UpdateResult) and announces it through results::Messages.
//
// The chosen file is decrypted in memory and checked whole (CheckFirmwareText) before any
// report is sent. A file that cannot be opened or decrypted, is empty or fails the check (a
// line 0 that is no header included) is refused with one log line naming the problem (and its
// line) and the poll restarted: no report, no reset, no LED. No file chosen sends nothing and
// says nothing. Once the boot loader has answered, the front end sees the summary and decides;
// where the boot loader's model code is not the file's it decides a second time. A "no" to
// either is told in one log line and ends as a failed update does: the reset, "Error
// Update,please check connect." and the red LED (what the boot loader needs to leave boot
// mode), the poll left stopped; nothing has been erased then. A record that
// could still not be sent while walking the text (the check rules this out) is never sent in
// part: the update ends with RecordNotSent, as after a write error. A record whose answer does not come (a failed or refused reply) has failed,
// even when its checksum is 0x00: the write error then reports the byte as 0x00.

#include "cipher/Xaes.h"
#include "firmware/BootPayloads.h"
#include "firmware/FirmwareSummary.h"
#include "firmware/UpdateDecisions.h"
#include "firmware/UpdateView.h"
#include "link/AdapterLink.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/Transport.h"
#include "platform/Platform.h"
#include "platform/Timer.h"
#include "results/Results.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace servo::firmware {

// The pause between the boot-version request and the read of its reply.
inline constexpr int BootVersionPauseMs = 5;
// Adapters whose product name contains this text are switched to mode 0 for the update and
// back to mode 1 after a successful one, when no servo has been identified.
inline constexpr const char* ModeSwitchingAdapter = "1.2";
// Logged when the records start, and kept above the percentage in the visible log.
inline constexpr const char* UpdateWarning = "Update....Don't Remove device!";

class FirmwareUpdate {
public:
    // readServo runs the Read command; the update uses it after switching a "1.2" adapter to
    // mode 0. It may be empty.
    FirmwareUpdate(link::LinkState& state, link::Transport& transport, link::AdapterLink& adapterLink,
                   UpdateView& view, cipher::TXAes& xs1, Platform& platform, Timer& pollTimer,
                   std::function<void()> readServo);
    FirmwareUpdate(const FirmwareUpdate&) = delete;
    FirmwareUpdate& operator=(const FirmwareUpdate&) = delete;

    // The whole update in one pass, from the firmware file at `path` (UTF-8; nothing: the
    // choice was cancelled, and nothing is sent), with the front end's decisions.
    results::UpdateResult Update(const std::optional<std::string>& path, const UpdateDecisions& decisions);

private:
    bool NeedsModeSwitch() const;
    BootVersionReply RequestBootVersion();
    // The front end's decisions on the summary; nothing: go ahead.
    std::optional<results::UpdateResult> Decline(const UpdateSummary& summary, const UpdateDecisions& decisions);
    std::optional<SessionMask> ExchangeKey();
    results::UpdateResult SendRecords(const std::vector<std::string>& lines, const SessionMask& mask);
    // The boot loader's answer to one masked record; nothing when no answer came.
    std::optional<std::uint8_t> SendRecord(const Payload& payload, const SessionMask& mask);
    void ShowProgress(std::size_t line, std::size_t lineCount);
    results::UpdateResult Complete(bool modeSwitched);
    // Announces a declined update and aborts it.
    results::UpdateResult Declined(results::UpdateResult result);
    // Resets the servo and announces the abort; the poll stays stopped.
    void Abort();
    void RestartPoll();
    results::UpdateResult Announced(results::UpdateResult result);

    link::LinkState& state_;
    link::Transport& transport_;
    link::AdapterLink& adapterLink_;
    UpdateView& view_;
    cipher::TXAes& xs1_;
    Platform& platform_;
    Timer& pollTimer_;
    std::function<void()> readServo_;
    RandomByteSource random_;
};

} // namespace servo::firmware
