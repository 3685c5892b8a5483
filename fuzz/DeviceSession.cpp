/*
 * Prepares the files a fuzzed device session uses, turns fuzz input into adapter replies, and
 * drives the session's steps in a fixed order. WriteSessionFiles writes an encrypted firmware file
 * and an encrypted service dump into a folder. ReplyFeed reads the input as length-prefixed
 * replies, and AppendReply writes that same format. Session::Run plugs the adapter, ticks the
 * poll, then reads, writes, writes the dump, restores defaults and updates the firmware, clearing
 * PollInProgress before the commands that refuse while a tick is under way.
 */
#include "fuzz/DeviceSession.h"

#include "cipher/FormatConstants.h"
#include "support/ServiceDumps.h"

#include <chrono>
#include <fstream>

namespace servo::fuzz {

namespace {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A header, an erase record, two data records and the end-of-file record.
constexpr const char* FirmwareText = "@0A1BSV-A100 \r\n"
                                     "$2004\r\n"
                                     ":10200000000102030405060708090A0B0C0D0E0F58\r\n"
                                     ":042010001122334422\r\n"
                                     ":00000001FF\r\n";

} // namespace

SessionFiles WriteSessionFiles(const std::string& folder) {
    SessionFiles files{folder + "/session.sfw", folder + "/session.svc"};
    testing::ScriptedPlatform platform;
    cipher::TXAes aes(platform);
    const std::string text = FirmwareText;
    WriteFile(files.firmware,
              aes.EncryptBufferToFileFormat(std::vector<std::uint8_t>(text.begin(), text.end()),
                                            cipher::FirmwareKey()));
    std::vector<std::uint8_t> block(95);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 3 + 1);
    WriteFile(files.dump, testing::EncryptDumpText(testing::DumpText("SV-A100", block)));
    return files;
}

// Each reply is one length byte, capped at ReportSize - 1, then that many bytes; a zero length or
// an exhausted input means no reply. Example: {3, a, b} copies a and b into reply[1..2] and leaves
// the rest of the reply as it was.
bool ReplyFeed::Next(link::Report& reply) {
    if (at_ >= bytes_.size())
        return false;
    const std::size_t length = std::min<std::size_t>(bytes_[at_++], link::ReportSize - 1);
    if (length == 0)
        return false;
    const std::size_t available = std::min(length, bytes_.size() - at_);
    reply[0] = link::ReportId;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), available, reply.begin() + 1);
    at_ += available;
    return true;
}

// A missing reply becomes the zero length byte, which Next turns back into no reply.
void AppendReply(std::vector<std::uint8_t>& bytes, const link::Report* reply) {
    if (!reply) {
        bytes.push_back(0);
        return;
    }
    bytes.push_back(static_cast<std::uint8_t>(link::ReportSize - 1));
    bytes.insert(bytes.end(), reply->begin() + 1, reply->end());
}

void Session::Run(ServoFamily writeFamily, const SessionFiles& files) {
    PlugAdapter();
    for (int i = 0; i < 3; ++i)
        Tick();

    // The commands refuse while a tick has been left under way; a later tick would clear it.
    state.PollInProgress = false;
    session.Read();
    session.RestartTick();

    // When the poll identified no servo, Write works for the family the input's first byte chose.
    if (state.CurrentFamily == ServoFamily::FamilyNone)
        state.CurrentFamily = writeFamily;
    state.PollInProgress = false;
    session.Write(view);
    session.RestartTick();

    // The name is set to the one written into the dump file before that dump is written to the
    // servo.
    state.ServoName = "SV-A100";
    session.WriteServiceDump(files.dump);
    session.RestartTick();

    session.RestoreDefaults();

    state.PollInProgress = false;
    session.UpdateFirmware(files.firmware, firmware::ApproveAll());
}

} // namespace servo::fuzz
