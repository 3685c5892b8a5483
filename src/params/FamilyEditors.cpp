/*
 * Binds each family to its show and apply functions through constant entries and a table indexed
 * by the family's enum value. ShowValues and ApplyValues look up the entry, confirm that the
 * family table grants editors and that the block is long enough, and only then call it. The
 * templates view the first Size bytes as a fixed span and limit values to the family's editor
 * ranges, on show and again before apply. FamilyA's show also reads a second time with the
 * protection bit forced on, so the levels come from the block.
 */
#include "params/FamilyEditors.h"

#include "link/FamilyTable.h"
#include "params/FamilyA.h"
#include "params/FamilyB.h"
#include "params/FamilyC.h"
#include "params/FamilyD.h"
#include "params/ViewSettings.h"

#include <algorithm>
#include <array>

namespace servo::params {

namespace {

// The main page's values of a block, limited to the family's editor ranges.
template <ServoFamily Family, std::size_t Size, EditorValues (*Show)(std::span<const std::uint8_t, Size>)>
void ShowMain(std::span<const std::uint8_t> block, EditorState& values) {
    // first<Size>() needs at least Size bytes; this rests on the length check in EditorsForBlock.
    values.main = LimitToEditorRanges(Show(block.first<Size>()), *ViewSettingsFor(Family));
}

template <ServoFamily Family, std::size_t Size,
          void (*Apply)(const EditorValues&, std::span<std::uint8_t, Size>)>
void ApplyMain(const EditorState& values, std::span<std::uint8_t> block) {
    // Out-of-range values are stored at the range's limit, as the window's controls would hold
    // them.
    Apply(LimitToEditorRanges(values.main, *ViewSettingsFor(Family)), block.first<Size>());
}

// FamilyA: the levels the block holds, whatever its protection flag says.
void ShowFamilyA(std::span<const std::uint8_t> block, EditorState& values) {
    // The copy lets the flag bit be forced without touching the caller's block.
    std::array<std::uint8_t, FamilyABlockSize> copy{};
    std::copy_n(block.begin(), FamilyABlockSize, copy.begin());
    EditorValues shown = ShowValuesFamilyA(copy);
    // Only the levels come from the second show, so overloadOn and every other value still follow
    // the real flag byte.
    if (!shown.levelsShown) {
        copy[FamilyALayout::ModeFlags] |= FamilyALayout::OverloadOnBit;
        shown.levels = ShowValuesFamilyA(copy).levels;
    }
    values.main = LimitToEditorRanges(shown, *ViewSettingsFor(ServoFamily::FamilyA));
}

void ShowFamilyC(std::span<const std::uint8_t> block, EditorState& values) {
    values.familyC = LimitToEditorRanges(ShowValuesFamilyC(block.first<FamilyCBlockSize>()));
}

void ApplyFamilyC(const EditorState& values, std::span<std::uint8_t> block) {
    ApplyValuesFamilyC(LimitToEditorRanges(values.familyC), block.first<FamilyCBlockSize>());
}

constexpr FamilyEditors FamilyAEditors = {
    .show = ShowFamilyA,
    .apply = ApplyMain<ServoFamily::FamilyA, FamilyABlockSize, ApplyValuesFamilyA>,
    .signalModes = 3,
    .twoTravels = false,
    .travelFollowsSignalMode = true};
constexpr FamilyEditors FamilyBEditors = {
    .show = ShowMain<ServoFamily::FamilyB, FamilyBBlockSize, ShowValuesFamilyB>,
    .apply = ApplyMain<ServoFamily::FamilyB, FamilyBBlockSize, ApplyValuesFamilyB>,
    .signalModes = 4,
    .twoTravels = true,
    .travelFollowsSignalMode = false};
constexpr FamilyEditors FamilyCEditors = {.show = ShowFamilyC,
                                          .apply = ApplyFamilyC,
                                          .signalModes = 0,
                                          .twoTravels = false,
                                          .travelFollowsSignalMode = false};
constexpr FamilyEditors FamilyDEditors = {
    .show = ShowMain<ServoFamily::FamilyD, FamilyDBlockSize, ShowValuesFamilyD>,
    .apply = ApplyMain<ServoFamily::FamilyD, FamilyDBlockSize, ApplyValuesFamilyD>,
    .signalModes = 2,
    .twoTravels = false,
    .travelFollowsSignalMode = false};

// Indexed by ServoFamily: FamilyNone, A, B, C, D, E.
constexpr std::array<const FamilyEditors*, 6> EditorsTable = {
    {nullptr, &FamilyAEditors, &FamilyBEditors, &FamilyCEditors, &FamilyDEditors, nullptr}};

// The family's entry when the block holds at least the family's block.
template <typename Byte>
std::pair<const FamilyEditors*, BlockOutcome> EditorsForBlock(ServoFamily family, std::span<Byte> block) {
    // NoEditors is tested before the size, so a family without editors reports NoEditors even when
    // its block is short.
    const FamilyEditors* editors = FamilyEditorsFor(family);
    if (!editors || !link::Describe(family).hasEditors)
        return {nullptr, BlockOutcome::NoEditors};
    if (block.size() < link::Describe(family).blockSize)
        return {nullptr, BlockOutcome::BlockTooShort};
    return {editors, BlockOutcome::Done};
}

} // namespace

// The family's value indexes the six-entry table directly, so it must be below 6 and the table
// order must match ServoFamily.
const FamilyEditors* FamilyEditorsFor(ServoFamily family) {
    return EditorsTable[static_cast<std::size_t>(family)];
}

EditorPage EditorPageOf(ServoFamily family) {
    const link::FamilyDescription& d = link::Describe(family);
    if (!d.hasEditors)
        return EditorPage::None;
    return d.page == link::ParamPage::FamilyC ? EditorPage::FamilyC : EditorPage::Main;
}

BlockOutcome ShowValues(ServoFamily family, std::span<const std::uint8_t> block, EditorState& values) {
    // On any outcome but Done, values are left untouched.
    const auto [editors, outcome] = EditorsForBlock(family, block);
    if (editors)
        editors->show(block, values);
    return outcome;
}

BlockOutcome ApplyValues(ServoFamily family, const EditorState& values, std::span<std::uint8_t> block) {
    // The block is changed only when the outcome is Done.
    const auto [editors, outcome] = EditorsForBlock(family, block);
    if (editors)
        editors->apply(values, block);
    return outcome;
}

} // namespace servo::params
