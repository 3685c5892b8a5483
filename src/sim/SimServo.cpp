#include "sim/SimServo.h"

#include "link/FamilyTable.h"

#include <algorithm>
#include <numeric>

namespace servo::sim {

using namespace servo::link;

namespace {

// Bytes the tool does not interpret get a recognisable pattern, so tests see them carried through.
std::vector<std::uint8_t> Patterned(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(0x30 + (i * 7) % 0xC0);
    return bytes;
}

void PutWord(std::vector<std::uint8_t>& b, std::size_t at, unsigned value) {
    b[at] = static_cast<std::uint8_t>(value >> 8);
    b[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

void FillFamilyABlock(std::vector<std::uint8_t>& b) {
    PutWord(b, 0, 15312); // upper pulse limit: 500~2500 us
    PutWord(b, 2, 3062);  // lower pulse limit
    b[4] = b[5] = 200;    // travel
    b[6] = 128;           // neutral offset 0
    b[7] = 3;             // soft start level 3
    for (std::size_t at : {8u, 25u, 27u, 29u})
        PutWord(b, at, 128); // amplitude of the four power sets
    for (std::size_t at : {10u, 39u, 41u, 43u})
        PutWord(b, at, 200);                        // damping
    b[12] = 0x20;                                   // sensitivity "High"
    b[18] = b[19] = b[17] = 220;                    // PWM of sets 0, 1, 2
    b[15] = 200;                                    // PWM of set 3
    b[20] = 28, b[21] = 20, b[22] = 16, b[23] = 12; // minimum power
    b[37] = 0x10 | 0x40 | 0x80;        // soft start on, keep position on lost signal, overload protection
    b[38] = 0x00;                      // editors show power set 0
    b[48] = 15, b[49] = 3, b[50] = 21; // made 2021/3/15
    b[53] = 153, b[54] = 14, b[55] = 102, b[56] = 49, b[57] = 74, b[58] = 103; // overload levels
}

void FillFamilyBBlock(std::vector<std::uint8_t>& b) {
    b[0] = 64;                            // amplitude
    b[1] = 60;                            // damping
    b[2] = 50;                            // sensitivity "High"
    b[6] = 230;                           // PWM
    b[7] = 20;                            // minimum power
    b[8] = 200;                           // travel right
    b[9] = 180;                           // travel left
    b[10] = 4;                            // soft start level 4
    b[12] = 153, b[13] = 102, b[14] = 74; // overload powers
    b[15] = 19, b[16] = 65, b[17] = 130;  // overload times
    b[18] = 0x00;
    b[20] = 0x40;                      // keep position on lost signal
    b[22] = 3, b[23] = 0;              // neutral +3
    b[31] = 10, b[32] = 6, b[33] = 22; // made 2022/6/10
}

void FillFamilyCBlock(std::vector<std::uint8_t>& b) {
    b[18] = 200; // PWM
    b[37] = 0x00;
    b[54] = 64;                       // protection time 6.4 s
    b[48] = 1, b[49] = 9, b[50] = 19; // made 2019/9/1
}

void FillFamilyDBlock(std::vector<std::uint8_t>& b) {
    b[0] = 30;  // amplitude
    b[1] = 40;  // damping
    b[2] = 28;  // sensitivity "High"
    b[4] = 240; // neutral offset 0
    b[5] = 47;
    b[6] = 220;        // PWM
    b[7] = 15;         // minimum power
    b[8] = b[9] = 200; // travel
    b[10] = 10;        // soft start on
    b[12] = 153, b[13] = 19, b[14] = 102, b[15] = 65, b[16] = 74, b[17] = 130;
    b[20] = 0x20; // keep position on lost signal
}

// What a simulated servo of each family holds besides what the family table fixes: its version
// bytes, its parameters over the patterned block, its name.
struct Contents {
    std::array<std::uint8_t, 3> version;
    void (*fill)(std::vector<std::uint8_t>& block);
    const char* name;
};

// Indexed by ServoFamily.
constexpr std::array<Contents, 6> ContentsTable = {{
    {{}, nullptr, ""},
    {{0x0A, 0x01, 0x23}, FillFamilyABlock, "SV-A100"},
    {{0x02, 0x01, 0x10}, FillFamilyBBlock, "SV-B200"},
    {{0x01, 0x01, 0x05}, FillFamilyCBlock, "SV-C300"},
    {{0x01, 0x00, 0x00}, FillFamilyDBlock, "SV-D400"},
    {{0x03, 0x01, 0x00}, nullptr, "SV-E500"},
}};

// FamilyE keeps its name and date where FamilyA does, though the tool never reads them.
IdentityOffsets IdentityInBlock(const FamilyDescription& d) {
    return d.identityInBlock.value_or(FamilyACIdentity);
}

} // namespace

SimServo::SimServo(ServoFamily family) : family_(family) {
    const FamilyDescription& d = Describe(family);
    const Contents& contents = ContentsTable[static_cast<std::size_t>(family)];
    typeCode = d.typeCode;
    version = contents.version;
    block = Patterned(d.blockSize);
    if (contents.fill)
        contents.fill(block);
    if (d.identityRecord)
        familyDIdentity[FamilyDRecordVersion] = 1, familyDIdentity[FamilyDRecordVersion + 1] = 5; // V0105
    SetName(contents.name);
    if (d.identityRecord)
        SetManufactureDate(2021, 3, 15);
    defaults = block;
}

void SimServo::SetName(const std::string& name) {
    const FamilyDescription& d = Describe(family_);
    std::size_t at = IdentityInBlock(d).name;
    std::uint8_t* dest = nullptr;
    if (d.identityRecord)
        dest = familyDIdentity.data();
    else if (block.size() >= at + 8)
        dest = block.data() + at;
    if (!dest)
        return;
    for (std::size_t i = 0; i < 8; ++i)
        dest[i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
}

void SimServo::SetManufactureDate(int year, int month, int day) {
    const FamilyDescription& d = Describe(family_);
    if (d.identityRecord) {
        unsigned packed = static_cast<unsigned>((year - 2000) << 9 | month << 5 | day);
        familyDIdentity[FamilyDRecordDate] = static_cast<std::uint8_t>(packed >> 8);
        familyDIdentity[FamilyDRecordDate + 1] = static_cast<std::uint8_t>(packed & 0xFF);
        return;
    }
    std::size_t at = IdentityInBlock(d).day;
    if (block.size() < at + 3)
        return;
    block[at] = static_cast<std::uint8_t>(day);
    block[at + 1] = static_cast<std::uint8_t>(month);
    block[at + 2] = static_cast<std::uint8_t>(year - 2000);
}

bool SimServo::Handle(const Report& request, Report& reply) {
    const std::uint8_t command = request[1];
    const auto address = static_cast<std::uint16_t>(request[AddressHighByte] << 8 | request[AddressLowByte]);
    const std::size_t length = std::min<std::size_t>(request[ChunkLengthByte], MaxChunk);
    if (!plugged) {
        // The adapter finds nobody: a status query names no family, memory access fails.
        if (command == Cmd::StatusQuery)
            return true;
        if (command == Cmd::ReadMemory || command == Cmd::WriteMemory || command == Cmd::RestoreDefaults) {
            reply[ReplyErrorByte] = 1;
            return true;
        }
        return false;
    }
    switch (command) {
    case Cmd::StatusQuery:
        return AnswerStatus(request, reply);
    case Cmd::ReadMemory:
        return Read(address, length, reply);
    case Cmd::WriteMemory:
        return WriteMemory(address, request.data() + MemoryDataByte, length, reply);
    case Cmd::RestoreDefaults:
        reply[ReplyPayloadByte] = defaultsAnswer;
        if (defaultsAnswer == 0xAA) {
            block = defaults;
            ++defaultsRestored;
        }
        return true;
    default:
        return false;
    }
}

bool SimServo::AnswerStatus(const Report&, Report& reply) const {
    reply[ReplyPayloadByte] = typeCode;
    std::copy(version.begin(), version.end(), reply.begin() + ReplyPayloadByte + 1);
    return true;
}

bool SimServo::Read(std::uint16_t address, std::size_t length, Report& reply) const {
    const FamilyDescription& d = Describe(family_);
    const std::uint8_t* source = nullptr;
    std::size_t available = 0;
    if (d.identityRecord) {
        // The identity record and the block lie apart; each is read from its start.
        if (address == FamilyDIdentityAddress)
            source = familyDIdentity.data(), available = familyDIdentity.size();
        else if (address == d.readAddress)
            source = block.data(), available = block.size();
    } else if (address < block.size()) {
        source = block.data() + address;
        available = block.size() - address;
    }
    if (!source || length > available) {
        reply[ReplyErrorByte] = 1;
        return true;
    }
    std::copy_n(source, length, reply.begin() + ReplyPayloadByte);
    return true;
}

bool SimServo::WriteMemory(std::uint16_t address, const std::uint8_t* data, std::size_t length,
                           Report& reply) {
    const FamilyDescription& d = Describe(family_);
    if (d.writesFrame) {
        const bool frameOk = address == d.writeAddress && length == d.writeLength &&
                             data[0] == FamilyDFrameLead &&
                             static_cast<std::uint8_t>(std::accumulate(data + 1, data + 22, 0u)) == data[22];
        if (!frameOk) {
            ++rejectedFrames;
            reply[ReplyAcceptedByte] = 0;
            return true;
        }
        std::copy(data + 1, data + 22, block.begin());
        writes.push_back({address, {data, data + length}});
        return true;
    }
    if (address + length > block.size()) {
        reply[ReplyAcceptedByte] = 0;
        return true;
    }
    std::copy_n(data, length, block.begin() + address);
    writes.push_back({address, {data, data + length}});
    return true;
}

} // namespace servo::sim
