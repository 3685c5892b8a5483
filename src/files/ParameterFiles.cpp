#include "files/ParameterFiles.h"

#include "cipher/FileBytes.h"
#include "files/AtomicWrite.h"

#include <algorithm>
#include <string>
#include <vector>

namespace servo::files {

namespace {

constexpr std::size_t FamilyBBlockSize = 43;
constexpr int LogTestPauseMs = 20;

bool HasFamilyBMarker(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= ParameterFileSize && bytes[FamilyBMarkerAt] == FamilyBMarker[0] &&
           bytes[FamilyBMarkerAt + 1] == FamilyBMarker[1];
}

} // namespace

ParameterFiles::ParameterFiles(link::LinkState& state, std::span<std::uint8_t, ParameterFileSize> paramBlock,
                               link::AdapterLink& adapter, link::LinkView& view, Platform& platform)
    : state_(state), paramBlock_(paramBlock), adapter_(adapter), view_(view), platform_(platform) {}

void ParameterFiles::imgOpenClick() {
    std::optional<std::string> path = platform_.OpenFileDialog(ParameterFileFilterIndex);
    if (!path)
        return;
    const ServoFamily family = state_.CurrentFamily;
    const std::size_t expected =
        family == ServoFamily::FamilyD ? FamilyDParameterFileSize : ParameterFileSize;

    cipher::FileRead file = cipher::ReadRegularFile(cipher::PathFromUtf8(*path), ParameterFileSize);
    if (!file.error.empty()) {
        platform_.ShowError("Cannot open file \"" + *path + "\". " + file.error);
        return;
    }
    if (file.tooLarge || file.bytes.size() != expected) {
        view_.LogMessage(IncorrectFileMessage);
        return;
    }
    // A FamilyB file offered to FamilyA, or any other file offered to FamilyB, is refused before
    // it replaces the block.
    const bool marked = HasFamilyBMarker(file.bytes);
    if ((family == ServoFamily::FamilyA && marked) || (family == ServoFamily::FamilyB && !marked)) {
        view_.LogMessage(IncorrectFileMessage);
        return;
    }
    std::copy(file.bytes.begin(), file.bytes.end(), paramBlock_.begin());

    switch (family) {
    case ServoFamily::FamilyA:
    case ServoFamily::FamilyC:
        view_.ShowBlock(family, paramBlock_);
        break;
    case ServoFamily::FamilyB:
        view_.ShowBlock(family, paramBlock_.first(FamilyBBlockSize));
        break;
    case ServoFamily::FamilyD:
        view_.ShowBlock(family, paramBlock_.first(FamilyDParameterFileSize));
        break;
    case ServoFamily::FamilyE:
    case ServoFamily::FamilyNone:
        break;
    }
}

void ParameterFiles::imgSaveClick() {
    if (platform_.ShiftHeld() && RunSaveKeyword())
        return;
    std::optional<std::string> path = platform_.SaveFileDialog(ParameterFileFilterIndex);
    if (!path)
        return;

    std::vector<std::uint8_t> bytes;
    const ServoFamily family = state_.CurrentFamily;
    switch (family) {
    case ServoFamily::FamilyA:
    case ServoFamily::FamilyC:
        view_.ApplyEditors(family, paramBlock_);
        bytes.assign(paramBlock_.begin(), paramBlock_.end());
        break;
    case ServoFamily::FamilyD:
        view_.ApplyEditors(family, paramBlock_.first(FamilyDParameterFileSize));
        bytes.assign(paramBlock_.begin(), paramBlock_.begin() + FamilyDParameterFileSize);
        break;
    case ServoFamily::FamilyB:
        view_.ApplyEditors(family, paramBlock_.first(FamilyBBlockSize));
        std::copy(FamilyBMarker.begin(), FamilyBMarker.end(), paramBlock_.begin() + FamilyBMarkerAt);
        bytes.assign(paramBlock_.begin(), paramBlock_.end());
        break;
    case ServoFamily::FamilyE:
    case ServoFamily::FamilyNone:
        // Nothing to write: an existing file keeps its contents and none is created.
        view_.LogMessage(NothingToSaveMessage);
        return;
    }
    std::string error = WriteFileAtomically(cipher::PathFromUtf8(*path), bytes);
    if (!error.empty())
        platform_.ShowError("Cannot create file \"" + *path + "\". " + error);
}

bool ParameterFiles::RunSaveKeyword() {
    const std::string log = view_.VisibleLogText();
    auto has = [&log](const char* keyword) { return log.find(keyword) != std::string::npos; };
    if (has("kv271")) {
        SwitchFamily(ServoFamily::FamilyD);
    } else if (has("kv614")) {
        SwitchFamily(ServoFamily::FamilyA);
    } else if (has("kv615")) {
        SwitchFamily(ServoFamily::FamilyB);
    } else if (has("kvtra")) {
        std::array<std::uint8_t, ParameterFileSize> scratch{};
        view_.SelectPage(link::ParamPage::FamilyC);
        view_.ShowBlock(ServoFamily::FamilyC, scratch);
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
    const std::size_t size = family == ServoFamily::FamilyD   ? FamilyDParameterFileSize
                             : family == ServoFamily::FamilyB ? FamilyBBlockSize
                                                              : ParameterFileSize;
    state_.CurrentFamily = family;
    view_.SelectPage(link::ParamPage::Main);
    view_.ShowBlock(family, std::span(scratch).first(size));
}

void ParameterFiles::LogDisplayTest() {
    for (int n = 1; n <= 99; ++n) {
        view_.ClearVisibleLog();
        view_.AppendVisibleLogLine(std::to_string(n) + "%");
        platform_.SleepMs(LogTestPauseMs);
        view_.RepaintVisibleLog();
    }
}

} // namespace servo::files
