#pragma once

// Open and Save: a parameter file is the raw parameter block (95 bytes; 22 for FamilyD;
// FamilyB files marked 'V' '3' in bytes 93 and 94). Neither touches the servo. The service
// keywords (typed into the visible log, run by Save with Shift held) live here too.

#include "files/AtomicWrite.h"
#include "link/AdapterLink.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/ServoMemoryMap.h"
#include "platform/Platform.h"
#include "results/Results.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace servo::files {

// The size of a parameter file: the largest block (the family table gives each family's).
inline constexpr std::size_t ParameterFileSize = link::ParamBlockSize;
inline constexpr std::size_t FamilyDParameterFileSize = link::FamilyDBlockSize;
// A FamilyB file ends with the marker "V3" (bytes 93 and 94).
inline constexpr std::array<std::uint8_t, 2> FamilyBMarker = {0x56, 0x33};
inline constexpr std::size_t FamilyBMarkerAt = ParameterFileSize - FamilyBMarker.size();

// The service keywords: typed into the visible log, they change what Save with Shift held does.
enum class SaveKeyword {
    ChooseFamilyD,   // "kv271": work with FamilyD's editors without a servo
    ChooseFamilyA,   // "kv614"
    ChooseFamilyB,   // "kv615"
    ShowFamilyCPage, // "kvtra": the FamilyC page with a blank block
    LogDisplayTest,  // "kvpim": the visible log counts to 99 %
    ResetAdapter,    // "kvdanor": the reset sequence
    RedLed,          // "kvhumb": the red LED, then an ordinary Save
};

// The keyword the log text holds, the first in the order above; nothing: none.
std::optional<SaveKeyword> SaveKeywordIn(std::string_view logText);

// Whether the keyword takes the Save's place (all but RedLed, after which the Save goes on).
bool EndsSave(SaveKeyword keyword);

// Whether Open goes on with a file that names another servo than the one identified.
enum class OtherServoFile {
    Refused,  // Open returns OtherServo with both names and replaces nothing
    Accepted, // the user confirmed: the file is shown
};

class ParameterFiles {
public:
    // Save writes through `disk` (the system's; a test's can run full).
    ParameterFiles(link::LinkState& state, std::span<std::uint8_t, ParameterFileSize> paramBlock,
                   link::AdapterLink& adapter, link::MessageLog& log, link::ParameterDisplay& parameters,
                   Platform& platform, Disk& disk = SystemDisk());

    // Shows the parameter file at `path` (UTF-8) for the current family. A file that holds a
    // servo name (the family's identity offsets) other than the identified servo's is refused
    // unless `otherServo` accepts it; a file without a name, or no servo identified, opens as is.
    results::OpenResult Open(const std::string& path, OtherServoFile otherServo = OtherServoFile::Refused);
    // Lays the editors over the working block and stores it at `path` (UTF-8): the current
    // family's block only (the rest of the file zero; the FamilyB marker for FamilyB). A working
    // block that holds another family's block is not carried over: the editors are laid over zeros.
    results::SaveResult Save(const std::string& path, link::EditorInput& editors);
    // The working block now holds a block of `family` (a Write or a service dump put the servo's there).
    void WorkingBlockTaken(ServoFamily family) { blockFamily_ = family; }
    // Puts `block` of `family` into the working block (the rest zero), as Save's basis.
    void PutWorkingBlock(ServoFamily family, std::span<const std::uint8_t> block);
    // Does what a service keyword asks.
    void RunKeyword(SaveKeyword keyword);

private:
    void SwitchFamily(ServoFamily family);
    void LogDisplayTest();

    link::LinkState& state_;
    std::span<std::uint8_t, ParameterFileSize> paramBlock_;
    link::AdapterLink& adapter_;
    link::MessageLog& log_;
    link::ParameterDisplay& parameters_;
    Platform& platform_;
    Disk& disk_;
    // Whose block the working block holds (Open, Save, Write, the dump import); none: not known yet.
    ServoFamily blockFamily_ = ServoFamily::FamilyNone;
};

} // namespace servo::files
