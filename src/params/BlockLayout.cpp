/*
 * Maps each servo family to how its block moves: the size read, the read and write addresses, and
 * the length written.
 */
#include "params/BlockLayout.h"

namespace servo::params {

std::optional<BlockTransfer> BlockTransferFor(ServoFamily family) {
    switch (family) {
    case ServoFamily::FamilyA:
        return BlockTransfer{FamilyABlockSize, BlockAddress, BlockAddress, FamilyABlockSize};
    case ServoFamily::FamilyB:
        // FamilyB reads its whole block but writes only FamilyBWriteLength bytes.
        return BlockTransfer{FamilyBBlockSize, BlockAddress, BlockAddress, FamilyBWriteLength};
    case ServoFamily::FamilyC:
        return BlockTransfer{FamilyCBlockSize, BlockAddress, BlockAddress, FamilyCBlockSize};
    case ServoFamily::FamilyD:
        // FamilyD reads its block at one address and writes a separate frame at another.
        return BlockTransfer{FamilyDBlockSize, FamilyDBlockAddress, FamilyDFrameAddress, FamilyDFrameSize};
    case ServoFamily::FamilyE:
        return BlockTransfer{FamilyEBlockSize, BlockAddress, BlockAddress, FamilyEBlockSize};
    case ServoFamily::FamilyNone:
        break;
    }
    // FamilyNone, or any value not listed, gives no transfer.
    return std::nullopt;
}

} // namespace servo::params
