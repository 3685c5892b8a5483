#pragma once

// Open and Save: a parameter file is the raw parameter block (95 bytes; 22 for FamilyD;
// FamilyB files marked 'V' '3' in bytes 93 and 94). Neither touches the servo. Save also hosts
// the hidden Shift keywords typed into the visible log.

#include "files/AtomicWrite.h"
#include "link/AdapterLink.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/ServoMemoryMap.h"
#include "platform/Platform.h"

#include <array>
#include <cstdint>
#include <span>

namespace servo::files {

// The size of a parameter file: the largest block (the family table gives each family's).
inline constexpr std::size_t ParameterFileSize = link::ParamBlockSize;
inline constexpr std::size_t FamilyDParameterFileSize = link::FamilyDBlockSize;
// A FamilyB file ends with the marker "V3" (bytes 93 and 94).
inline constexpr std::array<std::uint8_t, 2> FamilyBMarker = {0x56, 0x33};
inline constexpr std::size_t FamilyBMarkerAt = ParameterFileSize - FamilyBMarker.size();
inline constexpr int ParameterFileFilterIndex = 1;
inline constexpr const char* IncorrectFileMessage = "Incorrect config file,please check it.";
// Save with no family whose editors make a block (none identified, or FamilyE).
inline constexpr const char* NothingToSaveMessage = "No parameters to save.";

class ParameterFiles {
public:
    // Save writes through `disk` (the system's; a test's can run full).
    ParameterFiles(link::LinkState& state, std::span<std::uint8_t, ParameterFileSize> paramBlock,
                   link::AdapterLink& adapter, link::MessageLog& log, link::ParameterDisplay& parameters,
                   Platform& platform, Disk& disk = SystemDisk());

    void imgOpenClick();
    void imgSaveClick();

private:
    // True when a keyword ended the Save.
    bool RunSaveKeyword();
    void SwitchFamily(ServoFamily family);
    void LogDisplayTest();

    link::LinkState& state_;
    std::span<std::uint8_t, ParameterFileSize> paramBlock_;
    link::AdapterLink& adapter_;
    link::MessageLog& log_;
    link::ParameterDisplay& parameters_;
    Platform& platform_;
    Disk& disk_;
};

} // namespace servo::files
