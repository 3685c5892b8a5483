// The device side: every reply of a whole session (attach, poll, Read, Write, the high-level
// write, Default and the firmware update) comes from the input, as a faulty or hostile adapter
// could send it. The first byte chooses the family Write works for when none was identified.
// Every report the host sends must still be one the protocol knows, framed as it says, and the
// session must end.

#include "fuzz/DeviceSession.h"
#include "fuzz/FuzzSupport.h"

namespace servo::fuzz {
namespace {

constexpr int MaxExchanges = 200;

void CheckRequest(const link::Report& request) {
    namespace Cmd = link::Cmd;
    Require(request[0] == link::ReportId, "every report carries the report id");
    switch (request[1]) {
    case Cmd::ReadMemory:
    case Cmd::WriteMemory:
    case Cmd::ReadAdapterState:
    case Cmd::RestoreDefaults:
        Require(request[link::ChunkLengthByte] >= 1 && request[link::ChunkLengthByte] <= link::MaxChunk,
                "a memory chunk holds 1 to 59 bytes");
        break;
    case Cmd::StatusQuery:
        Require(request[link::ChunkLengthByte] == 4 || request[link::ChunkLengthByte] == 0xFE,
                "a status query carries 4 or 0xFE");
        break;
    case Cmd::SetAdapterMode:
        Require(request[2] <= 1, "the adapter's mode is 0 or 1");
        break;
    case Cmd::BootVersion:
    case Cmd::KeyExchange:
    case Cmd::FirmwareRecord:
    case Cmd::Reset:
    case Cmd::StatusLed:
        Require(request[link::ShortLengthByte] <= link::MaxShortPayload, "a short payload fits the report");
        break;
    default:
        Violated("no other command code is sent");
    }
}

} // namespace
} // namespace servo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace servo;
    if (size == 0)
        return 0;
    static const fuzz::SessionFiles files =
        fuzz::WriteSessionFiles(fuzz::ScratchFolder::Get().Path().string());
    const auto family = static_cast<ServoFamily>(1 + data[0] % 5);
    fuzz::ReplyFeed feed({data + 1, size - 1});
    fuzz::Session session;
    session.adapter.answerHook = [&feed, &session](const link::Report& request, link::Report& reply) {
        fuzz::CheckRequest(request);
        fuzz::Require(++session.exchanges <= fuzz::MaxExchanges, "a session ends");
        return feed.Next(reply);
    };
    session.Run(family, files);
    fuzz::Require(session.state.ServoName.size() <= 8, "a servo name has at most 8 characters");
    return 0;
}
