/*
 * Loads parameter files into the shared working block, writes that block back out, and carries out
 * the service keywords. Before copying anything, Open checks the file's size, the FamilyB marker
 * and the servo name against the current family's description. Save clears a block that belongs to
 * another family, lays the editors over the block and writes it atomically through the Disk.
 * blockFamily_ records which family's bytes the block holds; Open, Save, PutWorkingBlock and
 * WorkingBlockTaken set it. Failures are announced through the log, adapter and platform before
 * they are returned; the success results are returned without an announcement.
 */
#include "files/ParameterFiles.h"

#include "cipher/FileBytes.h"
#include "files/AtomicWrite.h"
#include "link/FamilyTable.h"
#include "results/Messages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace servo::files {

namespace {

// The pause between the display test's steps: 99 steps of 20 ms take about two seconds plus the
// repaints.
constexpr int LogTestPauseMs = 20;

bool HasFamilyBMarker(std::span<const std::uint8_t> bytes) {
    // The marker is the last two bytes of a full-size file; anything shorter never counts as
    // marked.
    return bytes.size() >= ParameterFileSize && bytes[FamilyBMarkerAt] == FamilyBMarker[0] &&
           bytes[FamilyBMarkerAt + 1] == FamilyBMarker[1];
}

} // namespace

ParameterFiles::ParameterFiles(link::LinkState& state, std::span<std::uint8_t, ParameterFileSize> paramBlock,
                               link::AdapterLink& adapter, link::MessageLog& log,
                               link::ParameterDisplay& parameters, Platform& platform, Disk& disk)
    : state_(state), paramBlock_(paramBlock), adapter_(adapter), log_(log), parameters_(parameters),
      platform_(platform), disk_(disk) {}

results::OpenResult ParameterFiles::Open(const std::string& path, OtherServoFile otherServo) {
    using results::OpenOutcome;
    const link::FamilyDescription& d = link::Describe(state_.CurrentFamily);
    auto announced = [this](results::OpenResult result) {
        results::Announce(result, log_, adapter_, platform_);
        return result;
    };

    cipher::FileRead file = cipher::ReadRegularFile(cipher::PathFromUtf8(path), ParameterFileSize);
    if (!file.error.empty())
        return announced({OpenOutcome::Unreadable, "Cannot open file \"" + path + "\". " + file.error});
    // The length must equal the family's file size exactly. For example, a 22-byte file offered to
    // a family of 95-byte files is WrongFile, as is a file that is too large.
    if (file.tooLarge || file.bytes.size() != d.fileSize)
        return announced({OpenOutcome::WrongFile, {}});
    // A FamilyB file offered to FamilyA, or any other file offered to FamilyB, is refused before
    // it replaces the block.
    const bool marked = HasFamilyBMarker(file.bytes);
    // Refused families reject a marked file and Required families reject an unmarked one; any
    // other family ignores the marker.
    if ((d.fileMarker == link::FileMarker::Refused && marked) ||
        (d.fileMarker == link::FileMarker::Required && !marked))
        return announced({OpenOutcome::WrongFile, {}});
    // A file of another servo (FamilyA and FamilyC files carry no family mark, but the name).
    if (d.identityInBlock && !state_.ServoName.empty() && otherServo == OtherServoFile::Refused) {
        const std::string fileName = link::TakeServoName(
            std::span<const std::uint8_t>(file.bytes).subspan(d.identityInBlock->name, 8));
        // A file whose name reads empty opens as is.
        if (!fileName.empty() && fileName != state_.ServoName)
            return announced(results::OpenResult::ForOtherServo(fileName, state_.ServoName));
    }
    std::copy(file.bytes.begin(), file.bytes.end(), paramBlock_.begin());
    blockFamily_ = d.family;
    // A family without editors still gets the bytes and blockFamily_, but nothing is shown.
    if (d.hasEditors)
        parameters_.ShowBlock(d.family, paramBlock_.first(d.blockSize));
    return {OpenOutcome::Shown, {}};
}

results::SaveResult ParameterFiles::Save(const std::string& path, link::EditorInput& editors) {
    using results::SaveOutcome;
    auto announced = [this](results::SaveResult result) {
        results::Announce(result, log_, adapter_, platform_);
        return result;
    };
    const link::FamilyDescription& d = link::Describe(state_.CurrentFamily);
    if (!d.hasEditors) {
        // Nothing to write: an existing file keeps its contents and none is created.
        return announced({SaveOutcome::NothingToSave, {}});
    }
    // FamilyNone means unknown, so a block of unknown origin is kept as the basis.
    if (blockFamily_ != ServoFamily::FamilyNone && blockFamily_ != d.family) {
        // An earlier servo's block of another family: none of its bytes reach this family's file.
        std::fill(paramBlock_.begin(), paramBlock_.end(), 0);
    }
    blockFamily_ = d.family;
    // Only the family's blockSize bytes are edited and written. The rest of the file is zeros,
    // with the marker in the last two bytes for Required families.
    editors.ApplyEditors(d.family, paramBlock_.first(d.blockSize));
    std::vector<std::uint8_t> bytes(d.fileSize, 0);
    std::copy(paramBlock_.begin(), paramBlock_.begin() + d.blockSize, bytes.begin());
    if (d.fileMarker == link::FileMarker::Required)
        std::copy(FamilyBMarker.begin(), FamilyBMarker.end(), bytes.begin() + FamilyBMarkerAt);
    // Written atomically, so a failed save leaves any existing file as it was.
    std::string error = WriteFileAtomically(cipher::PathFromUtf8(path), bytes, disk_);
    if (!error.empty())
        return announced({SaveOutcome::WriteFailed, "Cannot create file \"" + path + "\". " + error});
    return {SaveOutcome::Saved, {}};
}

void ParameterFiles::PutWorkingBlock(ServoFamily family, std::span<const std::uint8_t> block) {
    // Cleared first, so a shorter block leaves zeros after it rather than old bytes. A longer
    // block is cut at the working block's size.
    std::fill(paramBlock_.begin(), paramBlock_.end(), 0);
    std::copy_n(block.begin(), std::min(block.size(), paramBlock_.size()), paramBlock_.begin());
    blockFamily_ = family;
}

std::optional<SaveKeyword> SaveKeywordIn(std::string_view logText) {
    // Checked in this order, so when the log holds several keywords the first one listed here
    // wins, not the first one typed.
    static constexpr std::pair<const char*, SaveKeyword> Keywords[] = {
        {"kv271", SaveKeyword::ChooseFamilyD},  {"kv614", SaveKeyword::ChooseFamilyA},
        {"kv615", SaveKeyword::ChooseFamilyB},  {"kvtra", SaveKeyword::ShowFamilyCPage},
        {"kvpim", SaveKeyword::LogDisplayTest}, {"kvdanor", SaveKeyword::ResetAdapter},
        {"kvhumb", SaveKeyword::RedLed},
    };
    for (const auto& [text, keyword] : Keywords)
        if (logText.find(text) != std::string_view::npos)
            return keyword;
    return std::nullopt;
}

bool EndsSave(SaveKeyword keyword) {
    // RedLed is the only keyword after which the ordinary Save still runs.
    return keyword != SaveKeyword::RedLed;
}

void ParameterFiles::RunKeyword(SaveKeyword keyword) {
    switch (keyword) {
    case SaveKeyword::ChooseFamilyD:
        SwitchFamily(ServoFamily::FamilyD);
        break;
    case SaveKeyword::ChooseFamilyA:
        SwitchFamily(ServoFamily::FamilyA);
        break;
    case SaveKeyword::ChooseFamilyB:
        SwitchFamily(ServoFamily::FamilyB);
        break;
    case SaveKeyword::ShowFamilyCPage: {
        // A zero block is shown, so the page appears blank while the working block and
        // blockFamily_ stay as they were.
        std::array<std::uint8_t, ParameterFileSize> scratch{};
        const link::FamilyDescription& c = link::Describe(ServoFamily::FamilyC);
        parameters_.SelectPage(c.page);
        parameters_.ShowBlock(c.family, std::span(scratch).first(c.blockSize));
        break;
    }
    case SaveKeyword::LogDisplayTest:
        LogDisplayTest();
        break;
    case SaveKeyword::ResetAdapter:
        adapter_.SendResetSequence();
        break;
    case SaveKeyword::RedLed:
        adapter_.SendRedLedUnchecked();
        break;
    }
}

// Shows a zero-filled block of the family, so that Open and Save work for it without a servo.
void ParameterFiles::SwitchFamily(ServoFamily family) {
    std::array<std::uint8_t, ParameterFileSize> scratch{};
    const link::FamilyDescription& d = link::Describe(family);
    state_.FamilyChosenByKeyword(family);
    parameters_.SelectPage(d.page);
    // blockFamily_ is left unchanged, so the next Save still clears a working block that came from
    // another family.
    parameters_.ShowBlock(family, std::span(scratch).first(d.blockSize));
}

void ParameterFiles::LogDisplayTest() {
    // Counts from 1 to 99 percent, clearing the log at each step so that only the current figure
    // shows.
    for (int n = 1; n <= 99; ++n) {
        log_.ClearVisibleLog();
        log_.AppendVisibleLogLine(std::to_string(n) + "%");
        platform_.SleepMs(LogTestPauseMs);
        log_.RepaintVisibleLog();
    }
}

} // namespace servo::files
