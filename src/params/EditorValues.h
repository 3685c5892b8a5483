#pragma once

// The values the parameter editors hold, as plain data. The show operations decode a block
// image into these values; the apply operations lay them over a block image. Which editor
// feeds which field, per family, is written beside each family's operations.

#include <array>

namespace servo::params {

// One overload level as its two editors hold it.
struct OverloadLevel {
    double percent = 0; // power editor edtL<n>PWM, percent of full power
    double seconds = 0; // time editor edtL<n>Time
};

inline constexpr int OverloadLevelCount = 3;

// Sensitivity positions.
inline constexpr int SensitivityUltraHigh = 0;
inline constexpr int SensitivityHigh = 1;
inline constexpr int SensitivityMedium = 2;
inline constexpr int SensitivityLow = 3;

// Items of the soft-start level combo ("Level 1" .. "Level 11"); NoSoftStartItem: none selected.
inline constexpr int NoSoftStartItem = -1;
inline constexpr int LastSoftStartItem = 10;

// Items of the lost-signal combo. FamilyD offers the first two only.
inline constexpr int LostSignalRelease = 0;
inline constexpr int LostSignalKeepPosition = 1;
inline constexpr int LostSignalGoNeutral = 2;

// Pulse range classes shown for FamilyA in standard signal mode.
inline constexpr int PulseRange500To2500 = 0;
inline constexpr int PulseRange900To2100 = 1;
inline constexpr int PulseRange1100To1900 = 2;
inline constexpr int NoPulseRangeClass = -1; // a signal mode is on; the class is not shown

// The main page's editors and the power settings dialog's two sliders (FamilyA, B and D).
struct EditorValues {
    int travelLeft = 0;  // rztrAngle / vgtrckbrAngle
    int travelRight = 0; // vgtrckbrTrackBar2; a travel of its own for FamilyB only
    int neutral = 0;     // neutral offset: rztrNeutral / vgtrckbrNeutral
    int damping = 0;     // rztrDamping / vgtrckbrDamping
    int pwm = 0;         // PWM power in counts: rztrPWM / vgtrckbrPWM
    int sensitivity = 0; // rztrSensi / vgtrckbrSensi, SensitivityUltraHigh..SensitivityLow

    int softStartItem = NoSoftStartItem;    // vghdcmbtxtbxSoftst (FamilyA, FamilyB)
    bool softStartOn = true;                // ckSoftStart / vgchckbxCheckBox1 (stored by FamilyD)
    int lostSignalItem = LostSignalRelease; // vghdcmbtxtbxHudComboTextBox1

    bool inversion = false; // ckInv / vgchckbxCheckBox2
    bool futabaSR = false;  // ckNB / vgckNB
    bool sanwaSR = false;   // ckSSR / vgckSSR
    bool futabaUR = false;  // vgckUR (FamilyB)

    bool overloadOn = false;                                // ckOLpro / vgchckbxCheckBox5
    std::array<OverloadLevel, OverloadLevelCount> levels{}; // edtL1.. edtL3
    // Set by the show operations: whether `levels` were read from the block. A FamilyA block
    // with protection off leaves the level editors as they were. Apply ignores it.
    bool levelsShown = false;

    int minPower = 1; // tb_min of the power settings dialog
    int sysAmp = 6;   // tb_samp of the power settings dialog

    // Set by the FamilyA show only: the pulse range class for rztrPPM, or NoPulseRangeClass
    // when a signal mode is on (rztrPPM is then left as it was). Never stored.
    int ppmClass = NoPulseRangeClass;
};

// The FamilyC page's three editors.
struct FamilyCValues {
    int pwm = 0;            // rztr3, PWM counts
    int protectionTime = 0; // rztr2, tenth counts
    bool inversion = false; // ck1
};

// What the editors of the main page, the power settings dialog and the FamilyC page hold.
struct EditorState {
    EditorValues main;
    FamilyCValues familyC;
};

} // namespace servo::params
