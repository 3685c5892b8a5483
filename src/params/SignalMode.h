#pragma once

// The signal modes as one choice, and what choosing one does to the travel.
//
// The editors hold a signal mode as three boxes (EditorValues::futabaSR, sanwaSR, futabaUR) that
// exclude one another. A family whose travel follows the signal mode (FamilyEditors, FamilyA)
// shortens the travel to fit a low-pulse mode's pulse range when the mode is chosen and
// lengthens it again when the mode is left: FUTABA SR halves it and doubles it again, SANWA SR
// and FUTABA UR scale it by 100/247 and 2.47. Each step is rounded (halves to the even
// neighbour) and limited to the family's travel range, as the window's travel bar does.

#include "link/ServoFamily.h"
#include "params/EditorValues.h"

#include <array>
#include <string_view>

namespace servo::params {

// In the order of FamilyB's boxes; a family offers the first SignalModesOffered of them.
enum class SignalMode { Standard, FutabaSr, SanwaSr, FutabaUr };

inline constexpr std::array<std::string_view, 4> SignalModeWords = {"standard", "futaba-sr", "sanwa-sr",
                                                                    "futaba-ur"};

// The travel factors of a mode: when it is chosen, and when it is left.
struct TravelFactors {
    double enter;
    double leave;
};
inline constexpr TravelFactors FutabaSrTravel = {0.5, 2.0};
inline constexpr TravelFactors LowPulseTravel = {100.0 / 247.0, 2.47}; // SANWA SR, FUTABA UR
TravelFactors TravelFactorsOf(SignalMode mode);

// Whether the family offers the mode (FamilyEditors::signalModes); standard wherever there are
// signal-mode editors.
bool OffersSignalMode(ServoFamily family, SignalMode mode);

// The mode the boxes show (FUTABA SR wins, then SANWA SR, then FUTABA UR).
SignalMode SignalModeOf(const EditorValues& values);
// Sets the boxes to one mode; the travel stays as it is (a show, or a file's values).
void SetSignalMode(EditorValues& values, SignalMode mode);

// The travel after scaling by `factor` in the family's travel range: the window's bar position.
int ScaledTravel(int travel, double factor, ServoFamily family);

// What choosing a mode did.
enum class SignalModeChange {
    Unchanged,     // the mode was already chosen
    TravelKept,    // the family's travel does not follow the mode
    TravelRescaled // the old mode's leave factor, then the new mode's enter factor
};

// Chooses a mode as a user of the window's boxes does: the old mode's box cleared, then the new
// one's checked. Where the family's travel follows the mode, the travel (both sides) is scaled
// on each step.
SignalModeChange ChangeSignalMode(EditorValues& values, SignalMode mode, ServoFamily family);

} // namespace servo::params
