#include "link/Transport.h"

#include <algorithm>
#include <cstring>

namespace servo::link {

bool Transport::SendCommand(std::uint8_t command, std::span<const std::uint8_t> data, int count) {
    if (!state_.AdapterReady || !state_.AdapterDevice)
        return false;
    CommandReport[0] = ReportId;
    CommandReport[1] = command;
    if (count == 5) {
        // The boot-version query: length 4, payload taken from data bytes 1..4.
        CommandReport[ShortLengthByte] = 4;
        for (std::size_t i = 0; i < 4 && i + 1 < data.size(); ++i)
            CommandReport[ShortPayloadByte + i] = data[i + 1];
    } else {
        int n = std::clamp(count, 0, MaxShortPayload);
        CommandReport[ShortLengthByte] = static_cast<std::uint8_t>(n);
        std::size_t copied = std::min(static_cast<std::size_t>(n), data.size());
        std::copy_n(data.begin(), copied, CommandReport.begin() + ShortPayloadByte);
    }
    return SendReport(*state_.AdapterDevice, CommandReport);
}

int Transport::ReceiveReply(std::span<std::uint8_t> buffer) {
    if (!state_.AdapterReady || !state_.AdapterDevice)
        return 0;
    if (!state_.AdapterDevice->ReadFile(ReplyReport))
        return 0;
    if (ReplyReport[ReplyAcceptedByte] == 0 || ReplyReport[ReplyErrorByte] != 0)
        return 0;
    std::size_t length = std::min(buffer.size(), MaxReplyPayload);
    std::copy_n(ReplyReport.begin() + ReplyPayloadByte, length, buffer.begin());
    return static_cast<int>(length);
}

bool Transport::ReadServoMemory(std::uint8_t command, std::uint16_t address, std::span<std::uint8_t> buffer) {
    return TransferChunks(command, address, buffer.size(), nullptr, buffer.data());
}

bool Transport::WriteServoMemory(std::uint8_t command, std::uint16_t address,
                                 std::span<const std::uint8_t> data) {
    return TransferChunks(command, address, data.size(), data.data(), nullptr);
}

bool Transport::TransferChunks(std::uint8_t command, std::uint16_t address, std::size_t length,
                               const std::uint8_t* source, std::uint8_t* destination) {
    if (length == 0)
        return true;
    if (!state_.AdapterDevice)
        return false;
    std::size_t done = 0;
    while (done < length) {
        std::size_t chunk = std::min(length - done, MaxChunk);
        platform_.SleepMs(ChunkPauseMs);

        auto chunkAddress = static_cast<std::uint16_t>(address + done);
        CommandReport[0] = ReportId;
        CommandReport[1] = command;
        CommandReport[AddressHighByte] = static_cast<std::uint8_t>(chunkAddress >> 8);
        CommandReport[AddressLowByte] = static_cast<std::uint8_t>(chunkAddress & 0xFF);
        CommandReport[ChunkLengthByte] = static_cast<std::uint8_t>(chunk);
        if (source)
            std::memcpy(CommandReport.data() + MemoryDataByte, source + done, chunk);

        if (!SendReport(*state_.AdapterDevice, CommandReport))
            return false;
        if (!state_.AdapterDevice->ReadFile(ReplyReport))
            return false;
        if (ReplyReport[ReplyAcceptedByte] == 0)
            return false;
        if (destination) {
            if (ReplyReport[ReplyErrorByte] != 0)
                return false;
            std::memcpy(destination + done, ReplyReport.data() + ReplyPayloadByte, chunk);
        }
        done += chunk;
    }
    return true;
}

} // namespace servo::link
