#pragma once

// What an overload level editor holds after the user has typed a value or stepped it: a value
// that is stored exactly as shown. A power (percent) or a time (seconds) is kept inside the
// editor's range and replaced by the value of the count that the block's store formula gives
// for it, so the editor shows at once what a Write will store. Every front end that lets the
// user enter level values uses these, so they all agree with the block format.
//
// Values that come from a block (the show operations) are not passed through here: they are
// count values already, and keep their exact round trip.

#include "link/ServoFamily.h"
#include "params/Conversions.h"
#include "params/CountText.h"

#include <optional>
#include <string>

namespace servo::params {

// One level editor: what it holds, in which unit it is stored, and its range.
struct LevelScale {
    using Quantity = CountQuantity;
    Quantity quantity;
    TimeUnit unit; // TimeSeconds only: the family's overload time unit
    double min;
    double max;

    CountUnit Unit() const { return {quantity, unit}; }
};

// The three power editors (1 % to 100 %, PWM counts).
LevelScale LevelPowerScale();

// The three time editors of a family that has overload levels (FamilyA: 0.102 s counts up to
// 25.5 s; FamilyB 0.077 s counts up to 18 s; FamilyD 0.077 s counts up to 19.6 s). Nothing for
// the other families.
std::optional<LevelScale> LevelTimeScale(ServoFamily family);

// A storable level value: the count a store gives and the value the editor shows for it.
struct LevelEntry {
    int count;
    double value; // stores `count` again
};

// The value typed into a level editor, once editing is finished. A number that is the shown text
// of a count within the range (params::CountShownAs) is that count: FamilyA "7.7" is 75 counts
// (7.650 s), shown as "7.7" again, where the store formula alone would give 75 for 7.7 but 0
// for "0.1", the text of 1 count. Any other number is limited to the range, then replaced by the
// value of its stored count (FamilyA 1.5 s stores 14, shown as "1.4"; 30 s goes to 25.5 s).
// Where the count's value lies below the range's minimum (1 % stores count 2, which is 0.78 %),
// the minimum itself is the value; it stores the same count.
LevelEntry SettleLevelValue(const LevelScale& scale, double typed);

// The value an arrow key (or page key, `steps` at a time) moves a level editor to: the next
// storable value above or below `current`, counted in the field's counts and kept inside the
// range. A current value between two storable values counts the nearer one in the step's
// direction as the first step.
LevelEntry StepLevelValue(const LevelScale& scale, double current, int steps);

// The text a level editor shows for the value it holds: the text of the count a Write stores
// for it (params::CountText). A value put in by a show beyond the range (a FamilyB time of 240
// counts, 18.48 s, is limited to the editor's 18.0 s) shows the count that Write stores, 233:
// "17.94".
std::string LevelValueText(const LevelScale& scale, double value);

} // namespace servo::params
