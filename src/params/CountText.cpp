#include "params/CountText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace servo::params {

namespace {

constexpr int LargestCount = 255;

// The count's exact value as a fraction numerator / denominator.
struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator;
};

Fraction ExactValue(CountUnit unit, int count) {
    if (unit.quantity == CountQuantity::PowerPercent)
        return {count * 100LL, 255};
    switch (unit.unit) {
    case TimeUnit::FamilyA:
        return {count * 102LL, 1000};
    case TimeUnit::Short:
        return {count * 77LL, 1000};
    case TimeUnit::Tenth:
        break;
    }
    return {count * 1LL, 10};
}

std::int64_t PowerOfTen(int decimals) {
    std::int64_t p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    return p;
}

// The value in units of the last decimal, halves up (the values are never negative).
std::int64_t ScaledText(CountUnit unit, int count) {
    const Fraction f = ExactValue(unit, count);
    const std::int64_t scaled = f.numerator * PowerOfTen(CountDecimals(unit));
    return (2 * scaled + f.denominator) / (2 * f.denominator);
}

} // namespace

int CountDecimals(CountUnit unit) {
    return unit.quantity == CountQuantity::TimeSeconds && unit.unit == TimeUnit::Short ? 2 : 1;
}

std::string CountText(CountUnit unit, int count) {
    const std::int64_t scaled = ScaledText(unit, count);
    const std::int64_t ten = PowerOfTen(CountDecimals(unit));
    std::string fraction = std::to_string(scaled % ten);
    fraction.insert(0, static_cast<std::size_t>(CountDecimals(unit)) - fraction.size(), '0');
    return std::to_string(scaled / ten) + "." + fraction;
}

std::optional<int> CountShownAs(CountUnit unit, double number) {
    // Beyond every count's value (the conversions below hold whole numbers of counts only).
    if (!std::isfinite(number) || number < 0 || number > CountValue(unit, LargestCount) + 1.0)
        return std::nullopt;
    const double scaled = number * static_cast<double>(PowerOfTen(CountDecimals(unit)));
    const double whole = std::round(scaled);
    // Not a number of the text's decimals (7.65 where one decimal is shown).
    if (std::abs(scaled - whole) > 1e-6 * std::max(1.0, whole))
        return std::nullopt;
    // Texts grow with the count; the store formula's count is at most one away from the text's.
    const int near = StoredCount(unit, number);
    for (int count = std::max(0, near - 2); count <= std::min(LargestCount, near + 2); ++count)
        if (ScaledText(unit, count) == static_cast<std::int64_t>(whole))
            return count;
    return std::nullopt;
}

int StoredCount(CountUnit unit, double value) {
    return unit.quantity == CountQuantity::PowerPercent ? PowerCountFromPercent(value)
                                                        : TimeCountFromSeconds(value, unit.unit);
}

double CountValue(CountUnit unit, int count) {
    return unit.quantity == CountQuantity::PowerPercent ? PowerPercentFromCount(count)
                                                        : SecondsFromTimeCount(count, unit.unit);
}

} // namespace servo::params
