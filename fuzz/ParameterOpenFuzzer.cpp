// Open of a parameter file: the first byte chooses the family the window shows, the rest is
// the file. What Open hands to the editors is decoded as the editors would show it, limited to
// their ranges and laid over the block again, as a later Save or Write does.

#include "files/ParameterFiles.h"
#include "fuzz/FuzzSupport.h"
#include "params/FamilyA.h"
#include "params/FamilyB.h"
#include "params/FamilyC.h"
#include "params/FamilyD.h"
#include "params/ViewSettings.h"
#include "support/LinkRig.h"
#include "support/RecordingLinkView.h"

#include <algorithm>
#include <vector>

namespace servo::fuzz {
namespace {

template <std::size_t N, class Show, class Apply, class Limit>
void ShowAndApply(std::span<const std::uint8_t> shown, Show show, Apply apply, Limit limit) {
    Require(shown.size() == N, "a shown block has its family's size");
    std::array<std::uint8_t, N> block{};
    std::copy(shown.begin(), shown.end(), block.begin());
    const auto values = limit(show(std::span<const std::uint8_t, N>(block)));
    apply(values, std::span<std::uint8_t, N>(block));
}

// The editors of the window, reduced to their pure codecs.
class CodecView : public testing::RecordingLinkView {
public:
    void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) override {
        const auto limitMain = [family](const params::EditorValues& values) {
            return params::LimitToEditorRanges(values, *params::ViewSettingsFor(family));
        };
        const auto limitC = [](const params::FamilyCValues& values) {
            return params::LimitToEditorRanges(values);
        };
        switch (family) {
        case ServoFamily::FamilyA:
            ShowAndApply<params::FamilyABlockSize>(block, params::ShowValuesFamilyA,
                                                   params::ApplyValuesFamilyA, limitMain);
            break;
        case ServoFamily::FamilyB:
            ShowAndApply<params::FamilyBBlockSize>(block, params::ShowValuesFamilyB,
                                                   params::ApplyValuesFamilyB, limitMain);
            break;
        case ServoFamily::FamilyC:
            ShowAndApply<params::FamilyCBlockSize>(block, params::ShowValuesFamilyC,
                                                   params::ApplyValuesFamilyC, limitC);
            break;
        case ServoFamily::FamilyD:
            ShowAndApply<params::FamilyDBlockSize>(block, params::ShowValuesFamilyD,
                                                   params::ApplyValuesFamilyD, limitMain);
            break;
        case ServoFamily::FamilyE:
        case ServoFamily::FamilyNone:
            Violated("Open shows no block for FamilyE or without a family");
        }
        ++shows;
    }
    int shows = 0;
};

} // namespace
} // namespace servo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace servo;
    if (size == 0)
        return 0;
    const auto family = static_cast<ServoFamily>(data[0] % 6);
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const std::string path = fuzz::ScratchFolder::Get().Write("open.svo", file);

    testing::BasicSessionRig<fuzz::CodecView> rig;
    rig.state.CurrentFamily = family;
    const std::span<std::uint8_t, files::ParameterFileSize> paramBlock = rig.session.ParamBlock();
    std::fill(paramBlock.begin(), paramBlock.end(), 0xEE);
    testing::ScriptedPlatform& platform = rig.platform;
    fuzz::CodecView& view = rig.view;

    rig.session.Open(path);

    // Open refuses a file of the wrong size and changes nothing then; a file it takes is in
    // ParamBlock and nothing is logged.
    const std::size_t expected =
        family == ServoFamily::FamilyD ? files::FamilyDParameterFileSize : files::ParameterFileSize;
    const bool taken = file.size() == expected && std::equal(file.begin(), file.end(), paramBlock.begin());
    fuzz::Require(platform.errors.empty(), "a regular file never ends in the error display");
    if (file.size() != expected) {
        fuzz::Require(view.log.size() == 1 && view.shows == 0, "a file of the wrong size is refused");
        fuzz::Require(std::all_of(paramBlock.begin(), paramBlock.end(), [](auto b) { return b == 0xEE; }),
                      "a refused file leaves ParamBlock alone");
    } else if (view.log.empty()) {
        fuzz::Require(taken, "an accepted file is in ParamBlock");
    }
    return 0;
}
