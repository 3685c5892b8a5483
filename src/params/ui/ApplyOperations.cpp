// The apply operation: the editor values over a block image through the editor model. The main
// page is read from the layer each family's table names (FamilyB the visible editors, the others
// mostly the hidden classic controls); the controls are only read.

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

    // Where protection cannot be switched off (its box disabled), the levels are stored always.
    const auto view = ViewSettingsFor(family);
    values.overloadOn = view && view->overloadBoxEnabled ? m_.ckOLpro->isChecked() : true;
    auto editors = m_.LevelEditors();
    for (std::size_t level = 0; level < values.levels.size(); ++level) {
        values.levels[level].percent = editors[2 * level]->value();
        values.levels[level].seconds = editors[2 * level + 1]->value();
    }

    values.minPower = c_.form3.tb_min->value();
    values.sysAmp = c_.form3.tb_samp->value();
    return values;
}

FamilyCValues ParameterEditors::ReadFamilyCPage() const {
    FamilyCValues values;
    values.pwm = c_.familyC.rztr3->value();
    values.protectionTime = c_.familyC.rztr2->value();
    values.inversion = c_.familyC.ck1->isChecked();
    return values;
}

EditorState ParameterEditors::Values(ServoFamily family) const {
    return {ReadMainPage(family), ReadFamilyCPage()};
}

// The editors hold values within the family's ranges once its block has been shown. Should
// another family's ranges still be in force, the model's apply limits the values all the same: a
// value outside them would not fit its field (a FamilyA PWM below 20, a time beyond 255 counts).
BlockOutcome ParameterEditors::ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) const {
    return ApplyValues(family, Values(family), block);
}

} // namespace servo::params::ui
