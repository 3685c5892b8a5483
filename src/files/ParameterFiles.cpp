#include "files/ParameterFiles.h"

#include "cipher/FileBytes.h"
#include "files/AtomicWrite.h"
#include "link/FamilyTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace servo::files {

namespace {

constexpr int LogTestPauseMs = 20;

bool HasFamilyBMarker(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= ParameterFileSize && bytes[FamilyBMarkerAt] == FamilyBMarker[0] &&
           bytes[FamilyBMarkerAt + 1] == FamilyBMarker[1];
}

} // namespace

ParameterFiles::ParameterFiles(link::LinkState& state, std::span<std::uint8_t, ParameterFileSize> paramBlock,
                               link::AdapterLink& adapter, link::MessageLog& log,
                               link::ParameterDisplay& parameters, Platform& platform, Disk& disk)
    : state_(state), paramBlock_(paramBlock), adapter_(adapter), log_(log), parameters_(parameters),
      platform_(platform), disk_(disk) {}

void ParameterFiles::imgOpenClick() {
    std::optional<std::string> path = platform_.OpenFileDialog(ParameterFileFilterIndex);
    if (!path)
        return;
    const link::FamilyDescription& d = link::Describe(state_.CurrentFamily);

    cipher::FileRead file = cipher::ReadRegularFile(cipher::PathFromUtf8(*path), ParameterFileSize);
    if (!file.error.empty()) {
        platform_.ShowError("Cannot open file \"" + *path + "\". " + file.error);
        return;
    }
    if (file.tooLarge || file.bytes.size() != d.fileSize) {
        log_.LogMessage(IncorrectFileMessage);
        return;
    }
    // A FamilyB file offered to FamilyA, or any other file offered to FamilyB, is refused before
    // it replaces the block.
    const bool marked = HasFamilyBMarker(file.bytes);
    if ((d.fileMarker == link::FileMarker::Refused && marked) ||
        (d.fileMarker == link::FileMarker::Required && !marked)) {
        log_.LogMessage(IncorrectFileMessage);
        return;
    }
    std::copy(file.bytes.begin(), file.bytes.end(), paramBlock_.begin());
    if (d.hasEditors)
        parameters_.ShowBlock(d.family, paramBlock_.first(d.blockSize));
}

void ParameterFiles::imgSaveClick() {
    if (platform_.ShiftHeld() && RunSaveKeyword())
        return;
    std::optional<std::string> path = platform_.SaveFileDialog(ParameterFileFilterIndex);
    if (!path)
        return;

    const link::FamilyDescription& d = link::Describe(state_.CurrentFamily);
    if (!d.hasEditors) {
        // Nothing to write: an existing file keeps its contents and none is created.
        log_.LogMessage(NothingToSaveMessage);
        return;
    }
    parameters_.ApplyEditors(d.family, paramBlock_.first(d.blockSize));
    if (d.fileMarker == link::FileMarker::Required)
        std::copy(FamilyBMarker.begin(), FamilyBMarker.end(), paramBlock_.begin() + FamilyBMarkerAt);
    const std::vector<std::uint8_t> bytes(paramBlock_.begin(), paramBlock_.begin() + d.fileSize);
    std::string error = WriteFileAtomically(cipher::PathFromUtf8(*path), bytes, disk_);
    if (!error.empty())
        platform_.ShowError("Cannot create file \"" + *path + "\". " + error);
}

bool ParameterFiles::RunSaveKeyword() {
    const std::string log = log_.VisibleLogText();
    auto has = [&log](const char* keyword) { return log.find(keyword) != std::string::npos; };
    if (has("kv271")) {
        SwitchFamily(ServoFamily::FamilyD);
    } else if (has("kv614")) {
        SwitchFamily(ServoFamily::FamilyA);
    } else if (has("kv615")) {
        SwitchFamily(ServoFamily::FamilyB);
    } else if (has("kvtra")) {
        std::array<std::uint8_t, ParameterFileSize> scratch{};
        const link::FamilyDescription& c = link::Describe(ServoFamily::FamilyC);
        parameters_.SelectPage(c.page);
        parameters_.ShowBlock(c.family, std::span(scratch).first(c.blockSize));
    } else if (has("kvpim")) {
        LogDisplayTest();
    } else if (has("kvdanor")) {
        adapter_.SendResetSequence();
    } else {
        if (has("kvhumb"))
            adapter_.SendRedLedUnchecked();
        return false; // an ordinary Save follows
    }
    return true;
}

// Shows a zero-filled block of the family, so that Open and Save work for it without a servo.
void ParameterFiles::SwitchFamily(ServoFamily family) {
    std::array<std::uint8_t, ParameterFileSize> scratch{};
    const link::FamilyDescription& d = link::Describe(family);
    state_.FamilyChosenByKeyword(family);
    parameters_.SelectPage(d.page);
    parameters_.ShowBlock(family, std::span(scratch).first(d.blockSize));
}

void ParameterFiles::LogDisplayTest() {
    for (int n = 1; n <= 99; ++n) {
        log_.ClearVisibleLog();
        log_.AppendVisibleLogLine(std::to_string(n) + "%");
        platform_.SleepMs(LogTestPauseMs);
        log_.RepaintVisibleLog();
    }
}

} // namespace servo::files
