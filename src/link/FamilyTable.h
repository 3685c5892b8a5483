#pragma once

// One description per servo family: how the status answer names it, where its parameter block
// lies in servo memory and how a write sends it, where its identity lies, how the poll and the
// window treat it, and its parameter file. Code that varies by family reads the family's entry
// instead of switching on the family. The editors' side is keyed by family in the layers that
// know the editors: params::ViewSettingsFor (ranges and view states) and
// params::FamilyEditorsFor (the show and apply operations).

#include "link/LinkView.h"
#include "link/ServoFamily.h"
#include "link/ServoIdentity.h"
#include "link/ServoMemoryMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace servo::link {

// What identifying a servo of the family does to UpdateAllowed.
enum class UpdateOffer {
    Untouched,         // keeps its value
    ByManufactureDate, // set from the manufacture date in the block (CheckManufactureDate)
    Withheld,          // cleared
};

// What Open and Save make of the FamilyB marker of a parameter file ("V3" in bytes 93 and 94).
enum class FileMarker {
    Ignored,
    Refused,  // a marked file is a FamilyB file: Open refuses it
    Required, // Open refuses a file without it; Save writes it
};

struct FamilyDescription {
    ServoFamily family;
    const char* name;
    std::uint8_t typeCode; // payload byte 0 of the status answer; 0 for FamilyNone

    // The parameter block: read with command 0xCD, written with 0xCB.
    std::size_t blockSize; // 0: no block
    std::uint16_t readAddress;
    std::uint16_t writeAddress;
    std::size_t writeLength; // bytes a write sends
    bool writesFrame;        // a write sends the frame WriteFrameFamilyD builds from the block
    // Read asks for the identity record (0x8A) and recognises the family from it; false: Read
    // reads the block of the family the poll identified, at once.
    bool readRecognises;

    // The identity.
    std::optional<IdentityOffsets> identityInBlock; // name and manufacture date in the block
    bool identityRecord;     // a record of its own: FamilyDIdentitySize bytes at FamilyDIdentityAddress
    IdentityBox identityBox; // where the poll shows them
    UpdateOffer updateOffer;
    bool defaultOffered; // false: identifying the servo disables the "Default" button

    // The poll and the window.
    std::uint8_t presentProbe; // the probe value while a servo of the family is present
    int pollIntervalMs;        // the poll timer's interval once such a servo is identified; 0: unchanged
    ParamPage page;            // the page a status answer naming the family selects
    bool hasEditors;           // the family has show and apply operations

    // The parameter file.
    std::size_t fileSize; // the size Open accepts; Save writes it for a family with editors
    FileMarker fileMarker;
};

inline constexpr int FamilyBPollIntervalMs = 1200;

// Indexed by ServoFamily.
inline constexpr std::array<FamilyDescription, 6> FamilyTable = {{
    {.family = ServoFamily::FamilyNone,
     .name = "FamilyNone",
     .typeCode = 0,
     .blockSize = 0,
     .readAddress = 0,
     .writeAddress = 0,
     .writeLength = 0,
     .writesFrame = false,
     .readRecognises = true,
     .identityInBlock = std::nullopt,
     .identityRecord = false,
     .identityBox = IdentityBox::Main,
     .updateOffer = UpdateOffer::Untouched,
     .defaultOffered = true,
     .presentProbe = ProbeFamilyD,
     .pollIntervalMs = 0,
     .page = ParamPage::Main,
     .hasEditors = false,
     .fileSize = ParamBlockSize,
     .fileMarker = FileMarker::Ignored},
    {.family = ServoFamily::FamilyA,
     .name = "FamilyA",
     .typeCode = TypeFamilyA,
     .blockSize = FamilyABlockSize,
     .readAddress = BlockAddress,
     .writeAddress = BlockAddress,
     .writeLength = FamilyABlockSize,
     .writesFrame = false,
     .readRecognises = true,
     .identityInBlock = FamilyACIdentity,
     .identityRecord = false,
     .identityBox = IdentityBox::Main,
     .updateOffer = UpdateOffer::ByManufactureDate,
     .defaultOffered = true,
     .presentProbe = ProbeStandard,
     .pollIntervalMs = 0,
     .page = ParamPage::Main,
     .hasEditors = true,
     .fileSize = ParamBlockSize,
     .fileMarker = FileMarker::Refused},
    {.family = ServoFamily::FamilyB,
     .name = "FamilyB",
     .typeCode = TypeFamilyB,
     .blockSize = FamilyBBlockSize,
     .readAddress = BlockAddress,
     .writeAddress = BlockAddress,
     .writeLength = FamilyBWriteLength,
     .writesFrame = false,
     .readRecognises = true,
     .identityInBlock = FamilyBIdentity,
     .identityRecord = false,
     .identityBox = IdentityBox::Main,
     .updateOffer = UpdateOffer::ByManufactureDate,
     .defaultOffered = true,
     .presentProbe = ProbeStandard,
     .pollIntervalMs = FamilyBPollIntervalMs,
     .page = ParamPage::Main,
     .hasEditors = true,
     .fileSize = ParamBlockSize,
     .fileMarker = FileMarker::Required},
    {.family = ServoFamily::FamilyC,
     .name = "FamilyC",
     .typeCode = TypeFamilyC,
     .blockSize = FamilyCBlockSize,
     .readAddress = BlockAddress,
     .writeAddress = BlockAddress,
     .writeLength = FamilyCBlockSize,
     .writesFrame = false,
     .readRecognises = true,
     .identityInBlock = FamilyACIdentity,
     .identityRecord = false,
     .identityBox = IdentityBox::FamilyC,
     .updateOffer = UpdateOffer::Withheld,
     .defaultOffered = false,
     .presentProbe = ProbeStandard,
     .pollIntervalMs = 0,
     .page = ParamPage::FamilyC,
     .hasEditors = true,
     .fileSize = ParamBlockSize,
     .fileMarker = FileMarker::Ignored},
    {.family = ServoFamily::FamilyD,
     .name = "FamilyD",
     .typeCode = TypeFamilyD,
     .blockSize = FamilyDBlockSize,
     .readAddress = FamilyDBlockAddress,
     .writeAddress = FamilyDFrameAddress,
     .writeLength = FamilyDFrameSize,
     .writesFrame = true,
     .readRecognises = false,
     .identityInBlock = std::nullopt,
     .identityRecord = true,
     .identityBox = IdentityBox::Main,
     .updateOffer = UpdateOffer::Untouched,
     .defaultOffered = true,
     .presentProbe = ProbeFamilyD,
     .pollIntervalMs = 0,
     .page = ParamPage::Main,
     .hasEditors = true,
     .fileSize = FamilyDBlockSize,
     .fileMarker = FileMarker::Ignored},
    {.family = ServoFamily::FamilyE,
     .name = "FamilyE",
     .typeCode = TypeFamilyE,
     .blockSize = FamilyEBlockSize,
     .readAddress = BlockAddress,
     .writeAddress = BlockAddress,
     .writeLength = FamilyEBlockSize,
     .writesFrame = false,
     .readRecognises = true,
     .identityInBlock = std::nullopt, // no field of the block is interpreted
     .identityRecord = false,
     .identityBox = IdentityBox::Main,
     .updateOffer = UpdateOffer::Untouched,
     .defaultOffered = true,
     .presentProbe = ProbeFamilyD,
     .pollIntervalMs = 0,
     .page = ParamPage::Main,
     .hasEditors = false,
     .fileSize = ParamBlockSize,
     .fileMarker = FileMarker::Ignored},
}};

constexpr const FamilyDescription& Describe(ServoFamily family) {
    return FamilyTable[static_cast<std::size_t>(family)];
}

static_assert(Describe(ServoFamily::FamilyNone).family == ServoFamily::FamilyNone &&
                  Describe(ServoFamily::FamilyA).family == ServoFamily::FamilyA &&
                  Describe(ServoFamily::FamilyB).family == ServoFamily::FamilyB &&
                  Describe(ServoFamily::FamilyC).family == ServoFamily::FamilyC &&
                  Describe(ServoFamily::FamilyD).family == ServoFamily::FamilyD &&
                  Describe(ServoFamily::FamilyE).family == ServoFamily::FamilyE,
              "FamilyTable is indexed by ServoFamily");

} // namespace servo::link
