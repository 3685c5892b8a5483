/*
 * Moves reports between the host and the adapter through the HID device held in the shared link
 * state. Every path is built from Send, Receive and Judge. A failed call becomes DeviceLost when
 * the device has gone, and a reply is judged by its accepted and error flags. SendCommand and
 * ReceiveReply are the separate halves of the short framing and need AdapterReady. The memory
 * operations go through TransferChunks, which reuses CommandReport and ReplyReport for each chunk.
 * QueryStatus and SwitchAdapterMode build reports of their own and need only a held device.
 */
#include "link/Transport.h"

#include <algorithm>
#include <cstring>

namespace servo::link {

namespace {

// A call on the device failed: because the device has gone, or on its own.
Outcome Failure(const HidDevice& device, Outcome own) {
    // Lost is checked after the call has failed, so a vanished device outranks the call's own
    // failure.
    return device.Lost() ? Outcome::DeviceLost : own;
}

Outcome Send(HidDevice& device, const Report& report) {
    return SendReport(device, report) ? Outcome::Done : Failure(device, Outcome::WriteFailed);
}

Outcome Receive(HidDevice& device, Report& reply) {
    return device.ReadFile(reply) ? Outcome::Done : Failure(device, Outcome::NoAnswer);
}

// What the reply's flags say. The error flag counts for reads and short replies; a write whose
// reply carries it has still been accepted.
Outcome Judge(const Report& reply, bool errorFlagCounts) {
    // The accepted flag is tested first, so a reply with both flags bad is Refused, not ErrorFlag.
    if (reply[ReplyAcceptedByte] == 0)
        return Outcome::Refused;
    if (errorFlagCounts && reply[ReplyErrorByte] != 0)
        return Outcome::ErrorFlag;
    return Outcome::Done;
}

// One report of its own out and its reply in.
Outcome ExchangeOwnReport(HidDevice& device, const Report& report, Report& reply, bool errorFlagCounts) {
    // A failed send skips the read, so reply keeps whatever it held before.
    if (Outcome sent = Send(device, report); sent != Outcome::Done)
        return sent;
    if (Outcome received = Receive(device, reply); received != Outcome::Done)
        return received;
    return Judge(reply, errorFlagCounts);
}

} // namespace

ExchangeResult Transport::SendCommand(std::uint8_t command, std::span<const std::uint8_t> data, int count) {
    // Without both a ready flag and a device, CommandReport is left exactly as the last report
    // left it.
    if (!state_.AdapterReady || !state_.AdapterDevice)
        return {Outcome::NotReady};
    CommandReport[0] = ReportId;
    CommandReport[1] = command;
    int sent = 0;
    // With data {x, a, b, c, d}, the payload is a, b, c, d and the length is 4. A shorter data
    // leaves the missing payload bytes as they were.
    if (count == 5) {
        // The boot-version query: length 4, payload taken from data bytes 1..4.
        CommandReport[ShortLengthByte] = 4;
        for (std::size_t i = 0; i < 4 && i + 1 < data.size(); ++i)
            CommandReport[ShortPayloadByte + i] = data[i + 1];
        sent = 4;
    } else {
        // Count -3 sends length 0. A count above data.size() still claims n bytes, while the
        // uncopied payload bytes keep the previous report's contents.
        int n = std::clamp(count, 0, MaxShortPayload);
        CommandReport[ShortLengthByte] = static_cast<std::uint8_t>(n);
        std::size_t copied = std::min(static_cast<std::size_t>(n), data.size());
        std::copy_n(data.begin(), copied, CommandReport.begin() + ShortPayloadByte);
        sent = n;
    }
    const Outcome outcome = Send(*state_.AdapterDevice, CommandReport);
    // The byte count is reported only when the write went out.
    return {outcome, outcome == Outcome::Done ? sent : 0};
}

ExchangeResult Transport::ReceiveReply(std::span<std::uint8_t> buffer) {
    if (!state_.AdapterReady || !state_.AdapterDevice)
        return {Outcome::NotReady};
    if (Outcome received = Receive(*state_.AdapterDevice, ReplyReport); received != Outcome::Done)
        return {received};
    if (Outcome judged = Judge(ReplyReport, true); judged != Outcome::Done)
        return {judged};
    // A buffer longer than MaxReplyPayload keeps its tail untouched, and length tells how much was
    // copied.
    std::size_t length = std::min(buffer.size(), MaxReplyPayload);
    std::copy_n(ReplyReport.begin() + ReplyPayloadByte, length, buffer.begin());
    return {Outcome::Done, static_cast<int>(length)};
}

ExchangeResult Transport::ReadServoMemory(std::uint8_t command, std::uint16_t address,
                                          std::span<std::uint8_t> buffer) {
    // A null source makes TransferChunks read. An empty buffer returns done at once without
    // touching the device.
    return TransferChunks(command, address, buffer.size(), nullptr, buffer.data());
}

ExchangeResult Transport::WriteServoMemory(std::uint8_t command, std::uint16_t address,
                                           std::span<const std::uint8_t> data) {
    return TransferChunks(command, address, data.size(), data.data(), nullptr);
}

ExchangeResult Transport::QueryStatus(std::uint8_t probe, Report& answer) {
    // Unlike the short framing, AdapterReady is not needed here, only a held device.
    if (!state_.AdapterDevice)
        return {Outcome::NotReady};
    // A fresh zeroed report leaves the shared CommandReport and ReplyReport untouched.
    Report query{};
    query[0] = ReportId;
    query[1] = Cmd::StatusQuery;
    query[ChunkLengthByte] = probe;
    return {ExchangeOwnReport(*state_.AdapterDevice, query, answer, true)};
}

ExchangeResult Transport::SwitchAdapterMode(std::uint8_t mode) {
    if (!state_.AdapterDevice)
        return {Outcome::NotReady};
    Report request{};
    request[0] = ReportId;
    request[1] = Cmd::SetAdapterMode;
    request[AdapterModeByte] = mode;
    Report answer{};
    // The error flag is ignored, so only a refusal or a failed send or read makes the outcome
    // other than done.
    return {ExchangeOwnReport(*state_.AdapterDevice, request, answer, false)};
}

ExchangeResult Transport::TransferChunks(std::uint8_t command, std::uint16_t address, std::size_t length,
                                         const std::uint8_t* source, std::uint8_t* destination) {
    // Zero length is done even when no device is held.
    if (length == 0)
        return {Outcome::Done};
    if (!state_.AdapterDevice)
        return {Outcome::NotReady};
    HidDevice& device = *state_.AdapterDevice;
    std::size_t done = 0;
    while (done < length) {
        // A length of 130 with chunks of at most 59 goes as 59, 59 and 12 bytes, at address,
        // address + 59 and address + 118.
        std::size_t chunk = std::min(length - done, MaxChunk);
        // The pause comes before every chunk, the first included.
        platform_.SleepMs(ChunkPauseMs);

        // The sum is cut to 16 bits, so addresses past 0xFFFF wrap to 0.
        auto chunkAddress = static_cast<std::uint16_t>(address + done);
        CommandReport[0] = ReportId;
        CommandReport[1] = command;
        CommandReport[AddressHighByte] = static_cast<std::uint8_t>(chunkAddress >> 8);
        CommandReport[AddressLowByte] = static_cast<std::uint8_t>(chunkAddress & 0xFF);
        CommandReport[ChunkLengthByte] = static_cast<std::uint8_t>(chunk);
        // For a read, the data area keeps the previous report's bytes.
        if (source)
            std::memcpy(CommandReport.data() + MemoryDataByte, source + done, chunk);

        Outcome outcome = Send(device, CommandReport);
        if (outcome == Outcome::Done)
            outcome = Receive(device, ReplyReport);
        if (outcome == Outcome::Done)
            outcome = Judge(ReplyReport, destination != nullptr);
        if (outcome != Outcome::Done)
            return {outcome, static_cast<int>(done)};
        if (destination)
            std::memcpy(destination + done, ReplyReport.data() + ReplyPayloadByte, chunk);
        done += chunk;
    }
    return {Outcome::Done, static_cast<int>(done)};
}

} // namespace servo::link
