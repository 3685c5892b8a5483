/*
 * Converts between stored counts and shown values for power and times, using half-to-even rounding
 * and single-precision steps that the block format depends on.
 */
#include "params/Conversions.h"

#include <cmath>

namespace servo::params {

int RoundHalfEven(double value) {
    double whole = std::floor(value);
    double fraction = value - whole; // exact: the fraction bits of value
    // 2.5 has an even whole part 2 and stays 2. 3.5 goes to 4, and 2.6 goes to 3.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<int>(whole);
}

float PowerPercentFromCount(int count) {
    return static_cast<float>(count * 100.0 / 255.0);
}

int PowerCountFromPercent(double percent) {
    // 14.9 % gives 3799.5, which rounds to 3800 because 3799 is odd. Dividing by 100 then gives
    // 38.
    return RoundHalfEven(percent * 255.0) / 100;
}

double SecondsPerCount(TimeUnit unit) {
    switch (unit) {
    case TimeUnit::FamilyA:
        return 0.102;
    case TimeUnit::Short:
        return 0.077;
    case TimeUnit::Tenth:
        break;
    }
    // Tenth, and any value not listed, uses 0.1 s.
    return 0.1;
}

double SecondsFromTimeCount(int count, TimeUnit unit) {
    return count * SecondsPerCount(unit);
}

int TimeCountFromSeconds(double seconds, TimeUnit unit) {
    // FamilyA 1.5 s gives 1.501 / 0.102, about 14.7, and truncation makes it 14.
    float padded = static_cast<float>(seconds + 0.001);
    float counts = static_cast<float>(padded * (1.0 / SecondsPerCount(unit)));
    return static_cast<int>(counts); // drops the fraction
}

} // namespace servo::params
