// The apply operations: the editor values over a block image. Each family reads the layer its
// table names (FamilyB the visible editors, the others mostly the hidden classic controls); the
// controls are only read.

#include "params/FamilyA.h"
#include "params/FamilyB.h"
#include "params/FamilyC.h"
#include "params/FamilyD.h"
#include "params/ui/ParameterEditors.h"

namespace servo::params::ui {

EditorValues ParameterEditors::ReadMainPage(ServoFamily family) const {
    const bool visibleLayer = family == ServoFamily::FamilyB;
    EditorValues values;
    values.travelLeft = visibleLayer ? m_.vgtrckbrAngle->value() : m_.rztrAngle->value();
    values.travelRight = m_.vgtrckbrTrackBar2->value();
    values.neutral = visibleLayer ? m_.vgtrckbrNeutral->value() : m_.rztrNeutral->value();
    values.damping = visibleLayer ? m_.vgtrckbrDamping->value() : m_.rztrDamping->value();
    values.pwm = visibleLayer ? m_.vgtrckbrPWM->value() : m_.rztrPWM->value();
    values.sensitivity = m_.rztrSensi->value();
    values.inversion = visibleLayer ? m_.vgchckbxCheckBox2->isChecked() : m_.ckInv->isChecked();

    values.softStartItem = m_.vghdcmbtxtbxSoftst->currentIndex();
    values.softStartOn = m_.ckSoftStart->isChecked();
    values.lostSignalItem = m_.vghdcmbtxtbxHudComboTextBox1->currentIndex();

    // The visible boxes; the hidden ckNB and ckSSR are kept in step with them.
    values.futabaSR = m_.vgckNB->isChecked();
    values.sanwaSR = m_.vgckSSR->isChecked();
    values.futabaUR = m_.vgckUR->isChecked();

    // Only FamilyA can switch protection off; the others store their levels always.
    values.overloadOn = family == ServoFamily::FamilyA ? m_.ckOLpro->isChecked() : true;
    auto editors = m_.LevelEditors();
    for (std::size_t level = 0; level < values.levels.size(); ++level) {
        values.levels[level].percent = editors[2 * level]->value();
        values.levels[level].seconds = editors[2 * level + 1]->value();
    }

    values.minPower = c_.form3.tb_min->value();
    values.sysAmp = c_.form3.tb_samp->value();

    // The editors hold values within the family's ranges once its block has been shown. Should
    // another family's ranges still be in force, the values are limited all the same: a value
    // outside them would not fit its field (a FamilyA PWM below 20, a time beyond 255 counts).
    return LimitToEditorRanges(values, *ViewSettingsFor(family));
}

void ParameterEditors::ApplyEditorsFamilyA(std::span<std::uint8_t, params::FamilyABlockSize> block) {
    ApplyValuesFamilyA(ReadMainPage(ServoFamily::FamilyA), block);
}

void ParameterEditors::ApplyEditorsFamilyB(std::span<std::uint8_t, params::FamilyBBlockSize> block) {
    ApplyValuesFamilyB(ReadMainPage(ServoFamily::FamilyB), block);
}

void ParameterEditors::ApplyEditorsFamilyD(std::span<std::uint8_t, params::FamilyDBlockSize> block) {
    ApplyValuesFamilyD(ReadMainPage(ServoFamily::FamilyD), block);
}

void ParameterEditors::ApplyEditorsFamilyC(std::span<std::uint8_t, params::FamilyCBlockSize> block) {
    FamilyCValues values;
    values.pwm = c_.familyC.rztr3->value();
    values.protectionTime = c_.familyC.rztr2->value();
    values.inversion = c_.familyC.ck1->isChecked();
    ApplyValuesFamilyC(LimitToEditorRanges(values), block);
}

} // namespace servo::params::ui
