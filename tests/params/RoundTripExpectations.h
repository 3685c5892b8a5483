#pragma once

// What a block looks like after it has been shown and the shown values applied again: the
// normalisations that the store rules define. Every byte they do not name comes back unchanged.
// Used by the codec round trip and by the round trip through the editor widgets.

#include "params/BlockLayout.h"
#include "params/BlockTestSupport.h"

#include <algorithm>
#include <cstdint>

namespace servo::params::test {

// FamilyA normalisations.
inline Block<FamilyABlockSize> ExpectedAfterRoundTripA(Block<FamilyABlockSize> b) {
    std::uint8_t flags = b[37];

    // Signal mode: FUTABA SR (bit 3) wins and clears bit 2; each mode writes its limits.
    // Standard mode writes the standard limits when the lower limit is below 3002 counts.
    if (flags & 0x08) {
        flags &= ~0x04;
        PutBe16(b, 0, 0x191F);
        PutBe16(b, 2, 0x0AC4);
    } else if (flags & 0x04) {
        PutBe16(b, 0, 0x0B3E);
        PutBe16(b, 2, 0x031C);
    } else if (Be16(b, 2) < 3002) {
        PutBe16(b, 0, 0x3BD0);
        PutBe16(b, 2, 0x0BF6);
    }

    b[5] = b[4]; // travel copy

    // Soft start: levels above 10 become 255 (level 11); flag bit 4 set unless level 11.
    if (b[7] > 10)
        b[7] = 255;
    flags = static_cast<std::uint8_t>(b[7] == 255 ? flags & ~0x10 : flags | 0x10);

    // Lost signal: without the hold bit 6 the neutral bit 5 is cleared.
    if (!(flags & 0x40))
        flags &= ~0x20;
    b[37] = flags;

    // Sensitivity: code 0 and 1 become 1, codes above 4 become 4, low nibble cleared.
    int code = b[12] >> 4;
    b[12] = static_cast<std::uint8_t>(std::clamp(code, 1, 4) << 4);

    // Power sets: amplitude and minimum power from set 1; damping and PWM from the set that
    // byte 38 bit 6 selects; spread over the four sets.
    bool setOne = (b[38] & 0x40) != 0;
    int amplitude = Be16(b, 25);
    int damping = setOne ? Be16(b, 39) : Be16(b, 10);
    int pwm = setOne ? b[19] : b[18];
    int minPower = b[21];
    for (std::size_t at : {8, 25, 27, 29})
        PutBe16(b, at, amplitude);
    for (std::size_t at : {10, 39, 41, 43})
        PutBe16(b, at, damping);
    b[18] = b[19] = b[17] = static_cast<std::uint8_t>(pwm);
    b[15] = static_cast<std::uint8_t>(pwm - 20);
    b[20] = static_cast<std::uint8_t>(std::min(minPower + 8, 255));
    b[22] = static_cast<std::uint8_t>(minPower > 4 ? minPower - 4 : 1);
    b[23] = static_cast<std::uint8_t>(minPower > 8 ? minPower - 8 : 1);
    // Bytes 53-58 (levels), 6 (neutral), 4 (travel) and flag bits 0, 1, 7 come back as they were.
    return b;
}

// FamilyB normalisations.
inline Block<FamilyBBlockSize> ExpectedAfterRoundTripB(Block<FamilyBBlockSize> b) {
    // Sensitivity: the threshold of the byte's band.
    b[2] = b[2] <= 25 ? 25 : b[2] <= 50 ? 50 : b[2] <= 100 ? 100 : 150;

    if (b[10] > 10)
        b[10] = 255;

    std::uint8_t flags = b[20];
    bool codeInForce = (flags & 0x80) && (b[18] == 0xDC || b[18] == 0x8F);
    if ((flags & 0x10) || !codeInForce)
        flags &= ~0x80; // FUTABA SR, or a code that is no signal mode; byte 18 keeps its value
    if (!(flags & 0x40))
        flags &= ~0x08;
    b[20] = flags;
    return b;
}

// FamilyD normalisations.
inline Block<FamilyDBlockSize> ExpectedAfterRoundTripD(Block<FamilyDBlockSize> b) {
    b[2] = b[2] <= 14 ? 14 : b[2] <= 28 ? 28 : b[2] <= 52 ? 52 : 78;
    b[5] = static_cast<std::uint8_t>(b[4] - 240 + 47); // neutral, second form
    b[8] = b[9];                                       // travel copy
    b[10] = b[10] <= 10 ? 10 : 255;                    // soft start on or off
    return b;
}

} // namespace servo::params::test
