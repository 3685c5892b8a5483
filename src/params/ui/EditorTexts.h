#pragma once

// Texts the editors write into their captions and lists.

namespace servo::params::ui::texts {

// The hidden pulse range caption lbl1 while a signal mode is on.
inline constexpr const char* FutabaSrRange = "PPM Range: 450~1050 us";
inline constexpr const char* LowPulseRange = "PPM Range: 130~470 us"; // SANWA SR and FUTABA UR

// The third lost-signal item, appended again when a family with three items follows FamilyD.
inline constexpr const char* GoNeutralItem = "Go Neutral Position";

// Debug traces of the signal-mode handlers.
inline constexpr const char* FutabaSrTrace = "ck nb on change";
inline constexpr const char* SanwaSrTrace = "ck ssr on change";
inline constexpr const char* FutabaUrTrace = "ck UR on change";

} // namespace servo::params::ui::texts
