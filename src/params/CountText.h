#pragma once

// The one formatting rule for the value of a stored count (an overload level's power or time,
// the PWM power, the FamilyC protection time): every front end shows a count's value as this
// text, so the text shown after typing, after Read and on the command line is the same, and
// typing a shown text back stores the same count.
//
// The text is the count's exact value (count * 100/255 %, count * the time unit) rounded in
// integer arithmetic to the unit's decimals, halves up (FamilyA 75 counts, 7.650 s: "7.7").
// The decimals are the fewest at which every count has a text of its own: one for percent,
// FamilyA's 0.102 s and the 0.1 s unit, two for the 0.077 s unit (one decimal would show 0.154 s
// and 0.231 s both as "0.2").

#include "params/Conversions.h"

#include <optional>
#include <string>

namespace servo::params {

enum class CountQuantity { PowerPercent, TimeSeconds };

// What one count stands for: power (100/255 %) or time in a unit.
struct CountUnit {
    CountQuantity quantity;
    TimeUnit unit = TimeUnit::FamilyA; // TimeSeconds only
};

// The decimals of every text of the unit's counts.
int CountDecimals(CountUnit unit);

// The count's value as text at CountDecimals, without a unit: "7.7", "17.94", "58.8".
std::string CountText(CountUnit unit, int count);

// The count, from 0 to 255, whose text reads as this number (7.7 and 7.70 read as "7.7": 75
// FamilyA time counts); nothing when the number is no count's text (7.65, 18.0 for the 0.077 s
// unit). Typed values that are a shown text go to that count, whatever the store formula gives.
std::optional<int> CountShownAs(CountUnit unit, double number);

// The count a store gives for a value: PowerCountFromPercent or TimeCountFromSeconds.
int StoredCount(CountUnit unit, double value);
// The count's exact value: PowerPercentFromCount or SecondsFromTimeCount.
double CountValue(CountUnit unit, int count);

} // namespace servo::params
