/*
 * Reads and writes the three bytes the FamilyC page owns. Apply changes the flag byte in place
 * through the inversion helper and leaves every other byte as it was.
 */
#include "params/FamilyC.h"

#include "params/BlockBytes.h"
#include "params/FieldCodecs.h"

namespace servo::params {

namespace {
using L = FamilyCLayout;
}

FamilyCValues ShowValuesFamilyC(std::span<const std::uint8_t, FamilyCBlockSize> block) {
    FamilyCValues values;
    values.pwm = block[L::Pwm];
    values.protectionTime = block[L::ProtectionTime];
    values.inversion = HasBit(block[L::ModeFlags], L::InversionBit);
    return values;
}

void ApplyValuesFamilyC(const FamilyCValues& values, std::span<std::uint8_t, FamilyCBlockSize> block) {
    StoreInversionWithCompanion(values.inversion, block[L::ModeFlags]);
    block[L::Pwm] = static_cast<std::uint8_t>(values.pwm);
    block[L::ProtectionTime] = static_cast<std::uint8_t>(values.protectionTime);
}

} // namespace servo::params
