#pragma once

// Unit conversions between block counts and the values the editors hold. The arithmetic,
// including where single precision is used, is part of the block format: a count shown and
// stored again without an edit comes back unchanged, and the rounding decides which count an
// edited value lands on.

#include <cstdint>

namespace servo::params {

// The whole number nearest to value; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double value);

// Overload level power. One PWM count is 100/255 % of full power.
// Show: count * 100 / 255, held as a single-precision value.
float PowerPercentFromCount(int count);
// Store: RoundHalfEven(percent * 255) / 100 with the remainder dropped (14.9 % -> 38,
// 100 % -> 255, 1 % -> 2). Percent within the power editors' range 1..100 gives 2..255.
int PowerCountFromPercent(double percent);

// Overload and protection time units.
enum class TimeUnit {
    FamilyA, // 0.102 s per count: FamilyA overload times
    Short,   // 0.077 s per count: FamilyB and FamilyD overload times
    Tenth,   // 0.1 s per count: the FamilyC protection time
};

double SecondsPerCount(TimeUnit unit);

// Show: count * unit.
double SecondsFromTimeCount(int count, TimeUnit unit);
// Store: (seconds + 0.001) rounded to single precision, times the reciprocal of the unit,
// the product rounded to single precision and its fraction dropped (FamilyA
// 1.5 s -> 14, 25.5 s -> 250; short units 1.5 s -> 19, 18.0 s -> 233, 19.6 s -> 254).
// Seconds within the time editors' range 0..25.5 give a count that fits one byte.
int TimeCountFromSeconds(double seconds, TimeUnit unit);

} // namespace servo::params
