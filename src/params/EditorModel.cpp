/*
 * Show fills the editor values from a block. Only when that succeeds does it keep the block, count
 * it and take the baseline. Apply writes the values back into a block.
 */
#include "params/EditorModel.h"

namespace servo::params {

BlockOutcome EditorModel::Show(ServoFamily family, std::span<const std::uint8_t> block) {
    const BlockOutcome outcome = ShowValues(family, block, values_);
    // On failure, ShownBlock, ShowCount and the baseline keep what the previous show left.
    if (outcome != BlockOutcome::Done)
        return outcome;
    shownFamily_ = family;
    shownBlock_.assign(block.begin(), block.end());
    ++showCount_;
    // The baseline is taken after values_ is filled, so the values just shown count as unchanged.
    baseline_.Take(family, values_);
    return outcome;
}

BlockOutcome EditorModel::Apply(ServoFamily family, std::span<std::uint8_t> block) const {
    // The method is const: only the caller's block is written.
    return ApplyValues(family, values_, block);
}

} // namespace servo::params
