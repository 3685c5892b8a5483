/*
 * Holds the values a window's editors would show, without widgets. ShowBlock decodes a parameter
 * block for its family into values limited to the editors' ranges, and records the family and
 * block shown. ApplyEditors encodes the held values back into a block for that family. FamilyC
 * keeps its own value set, apart from the main one, and FamilyE and FamilyNone leave everything
 * unchanged.
 */
#include "cli/HeadlessEditors.h"

#include "params/BlockLayout.h"
#include "params/FamilyA.h"
#include "params/FamilyB.h"
#include "params/FamilyC.h"
#include "params/FamilyD.h"
#include "params/ViewSettings.h"

#include <array>

namespace servo::cli {

namespace {

// The levels a FamilyA block holds, whatever its protection flag says.
std::array<params::OverloadLevel, params::OverloadLevelCount>
StoredLevelsFamilyA(std::span<const std::uint8_t, params::FamilyABlockSize> block) {
    // Works on a copy, so the caller's block is not changed.
    std::array<std::uint8_t, params::FamilyABlockSize> copy{};
    std::copy(block.begin(), block.end(), copy.begin());
    // With the protection bit forced on, decoding yields the stored levels that an off flag would
    // hide.
    copy[params::FamilyALayout::ModeFlags] |= params::FamilyALayout::OverloadOnBit;
    return params::ShowValuesFamilyA(copy).levels;
}

} // namespace

void HeadlessEditors::ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) {
    params::EditorValues shown;
    switch (family) {
    case ServoFamily::FamilyA: {
        const auto a = block.first<params::FamilyABlockSize>();
        shown = params::ShowValuesFamilyA(a);
        // With protection off the levels are not shown, so they are filled from the block's stored
        // bytes; the held values then keep the servo's levels whatever the flag says.
        if (!shown.levelsShown)
            shown.levels = StoredLevelsFamilyA(a);
        break;
    }
    case ServoFamily::FamilyB:
        shown = params::ShowValuesFamilyB(block.first<params::FamilyBBlockSize>());
        break;
    case ServoFamily::FamilyD:
        shown = params::ShowValuesFamilyD(block.first<params::FamilyDBlockSize>());
        break;
    case ServoFamily::FamilyC:
        // FamilyC decodes into its own value set and is limited there.
        values_.familyC =
            params::LimitToEditorRanges(params::ShowValuesFamilyC(block.first<params::FamilyCBlockSize>()));
        break;
    case ServoFamily::FamilyE:
    case ServoFamily::FamilyNone:
        return;
    }
    // The main values change only for a family with view settings.
    if (const auto view = params::ViewSettingsFor(family))
        values_.main = params::LimitToEditorRanges(shown, *view);
    shownFamily_ = family;
    // The block is copied, so the caller's buffer may change after this call.
    shownBlock_.assign(block.begin(), block.end());
    ++showCount_;
}

void HeadlessEditors::ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) {
    const auto view = params::ViewSettingsFor(family);
    switch (family) {
    case ServoFamily::FamilyA:
        // Values are limited to the editors' ranges here too, not only in ShowBlock, so only
        // in-range values reach the block whatever they are at this point.
        params::ApplyValuesFamilyA(params::LimitToEditorRanges(values_.main, *view),
                                   block.first<params::FamilyABlockSize>());
        break;
    case ServoFamily::FamilyB:
        params::ApplyValuesFamilyB(params::LimitToEditorRanges(values_.main, *view),
                                   block.first<params::FamilyBBlockSize>());
        break;
    case ServoFamily::FamilyD:
        params::ApplyValuesFamilyD(params::LimitToEditorRanges(values_.main, *view),
                                   block.first<params::FamilyDBlockSize>());
        break;
    case ServoFamily::FamilyC:
        params::ApplyValuesFamilyC(params::LimitToEditorRanges(values_.familyC),
                                   block.first<params::FamilyCBlockSize>());
        break;
    // These families have no editors, so the block is left as it is.
    case ServoFamily::FamilyE:
    case ServoFamily::FamilyNone:
        break;
    }
}

} // namespace servo::cli
