// The show operations: a parameter block into the editors.
//
// The change handlers run while a show sets the controls, as they do for the user. A show
// therefore sets the signal-mode boxes before the travel (the mode handlers scale the travel),
// and ends by putting every state it is responsible for in place explicitly, so the view it
// leaves does not depend on what the previous servo left behind.

#include "params/SignalMode.h"
#include "params/ui/EditorTexts.h"
#include "params/ui/ParameterEditors.h"

#include <utility>

namespace servo::params::ui {

namespace {

void SetRange(QSlider* bar, IntRange range) {
    bar->setRange(range.min, range.max);
}

// A styled bar and its hidden track bar: the hidden bar takes the visible bar's whole value.
void SetBarPair(widgets::StyledTrackBar* visible, QSlider* hidden, int value) {
    visible->SetValue(value);
    hidden->setValue(visible->value());
}

void ShowBox(QCheckBox* box, bool checked, bool enabled) {
    box->setChecked(checked);
    box->setEnabled(enabled);
}

} // namespace

BlockOutcome ParameterEditors::ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) {
    EditorState values;
    const BlockOutcome outcome = ShowValues(family, block, values);
    if (outcome != BlockOutcome::Done)
        return outcome;
    showing_ = true;
    if (EditorPageOf(family) == EditorPage::FamilyC)
        ShowFamilyCPage(values.familyC);
    else
        ShowMainPage(family, values.main);
    showing_ = false;
    TakeBaseline(family); // what the editors now show is the servo's (or the file's)
    return outcome;
}

// The FamilyC page only; the main page and the power settings dialog keep what they hold.
void ParameterEditors::ShowFamilyCPage(const FamilyCValues& values) {
    c_.upfButton.setEnabled(true);
    c_.defaultButton.setEnabled(false);
    c_.familyC.ck1->setChecked(values.inversion);
    c_.familyC.rztr3->setValue(values.pwm);
    c_.familyC.rztr2->setValue(values.protectionTime);
    // A position equal to the previous one sends no change; the captions show the value anyway.
    rztr3Change();
    rztr2Change();
}

void ParameterEditors::ShowMainPage(ServoFamily family, const EditorValues& values) {
    const FamilyViewSettings view = *ViewSettingsFor(family);
    ApplyViewSettings(view);
    timeScale_ = LevelTimeScale(family);
    // The family's decimals on every time editor, also where the show leaves its value.
    for (widgets::SpinEdit* time : {m_.edtL1Time, m_.edtL2Time, m_.edtL3Time})
        time->RewriteText();

    ShowSoftStart(family, values);
    ShowSignalModes(family, values);
    m_.vgchckbxCheckBox2->setChecked(values.inversion);
    m_.ckInv->setChecked(values.inversion);
    ShowOverload(family, values);
    m_.vghdcmbtxtbxHudComboTextBox1->setCurrentIndex(values.lostSignalItem);

    // After the signal mode, whose handlers may have scaled the travel on the way.
    ShowTravel(family, values.travelLeft, values.travelRight);
    SetBarPair(m_.vgtrckbrNeutral, m_.rztrNeutral, values.neutral);
    SetBarPair(m_.vgtrckbrSensi, m_.rztrSensi, values.sensitivity);
    SetBarPair(m_.vgtrckbrPWM, m_.rztrPWM, values.pwm);
    SetBarPair(m_.vgtrckbrDamping, m_.rztrDamping, values.damping);

    c_.form3.tb_min->SetValue(values.minPower);
    c_.form3.tb_samp->SetValue(values.sysAmp);

    RewriteValueCaptions();
}

// Ranges first, so the values that follow are limited to the family's ranges.
void ParameterEditors::ApplyViewSettings(const FamilyViewSettings& view) {
    SetRange(m_.rztrNeutral, view.neutral);
    SetRange(m_.vgtrckbrNeutral, view.neutral);
    SetRange(m_.rztrDamping, view.damping);
    SetRange(m_.vgtrckbrDamping, view.damping);
    SetRange(m_.rztrAngle, view.travel);
    SetRange(m_.vgtrckbrAngle, view.travel);
    SetRange(m_.vgtrckbrTrackBar2, view.travel);
    SetRange(m_.rztrPWM, view.pwm);
    SetRange(m_.vgtrckbrPWM, view.pwm);
    for (widgets::SpinEdit* time : {m_.edtL1Time, m_.edtL2Time, m_.edtL3Time})
        time->setMaximum(view.timeMax);

    c_.upfButton.setEnabled(view.upfFollowsUpdateAllowed && state_.UpdateAllowed);
    c_.defaultButton.setEnabled(false);

    m_.vgtrckbrTrackBar2->show();
    m_.lbl11->show();

    m_.vglblLabel1->show(); // the box's caption, for every family
    m_.lblSoftStartLevel->setVisible(view.softStartLevelVisible);
    m_.vghdcmbtxtbxSoftst->setVisible(view.softStartLevelVisible);
    m_.vghdcmbtxtbxSoftst->setEnabled(true);
    m_.vgchckbxCheckBox1->show();
    m_.vgchckbxCheckBox1->setEnabled(view.softStartBoxEnabled);
    if (!view.softStartBoxEnabled)
        m_.vgchckbxCheckBox1->setChecked(true);

    m_.vgckNB->show();
    m_.vgckSSR->setVisible(view.sanwaAndUrVisible);
    m_.vgckUR->setVisible(view.sanwaAndUrVisible);

    m_.vgchckbxCheckBox5->setEnabled(view.overloadBoxEnabled);
    m_.ckOLpro->setEnabled(view.overloadBoxEnabled);
    if (!view.overloadBoxEnabled)
        m_.vgchckbxCheckBox5->setChecked(true);

    QComboBox* lostSignal = m_.vghdcmbtxtbxHudComboTextBox1;
    if (view.lostSignalItems == 3 && lostSignal->count() == 2)
        lostSignal->addItem(texts::GoNeutralItem);
    else if (view.lostSignalItems == 2 && lostSignal->count() == 3)
        lostSignal->removeItem(2);
}

void ParameterEditors::ShowSoftStart(ServoFamily family, const EditorValues& values) {
    const FamilyViewSettings view = *ViewSettingsFor(family);
    if (view.softStartLevelVisible)
        m_.vghdcmbtxtbxSoftst->setCurrentIndex(values.softStartItem);
    // With the level (FamilyA, FamilyB): always on, the level decides; with the box enabled
    // (FamilyD): on or off from the block.
    const bool on = view.softStartBoxEnabled ? values.softStartOn : true;
    m_.vgchckbxCheckBox1->setChecked(on);
    m_.ckSoftStart->setChecked(on);
}

void ParameterEditors::ShowSignalModes(ServoFamily family, const EditorValues& values) {
    const bool futabaSR = values.futabaSR;
    const bool sanwaSR = OffersSignalMode(family, SignalMode::SanwaSr) && values.sanwaSR && !futabaSR;
    const bool futabaUR =
        OffersSignalMode(family, SignalMode::FutabaUr) && values.futabaUR && !futabaSR && !sanwaSR;
    const std::pair<QCheckBox*, bool> boxes[] = {
        {m_.vgckUR, futabaUR}, {m_.vgckSSR, sanwaSR}, {m_.vgckNB, futabaSR}};

    // Clear before checking: a box checked while another mode's box is still checked would be
    // cleared again by its handler.
    for (auto [box, on] : boxes)
        if (!on)
            box->setChecked(false);
    for (auto [box, on] : boxes)
        if (on)
            box->setChecked(true);

    // The end state, whatever the handlers did on the way. The handlers keep the hidden boxes
    // in step already; setting them to their visible boxes' states is then no change.
    m_.ckNB->setChecked(m_.vgckNB->isChecked());
    m_.ckSSR->setChecked(m_.vgckSSR->isChecked());
    const bool anyMode = futabaSR || sanwaSR || futabaUR;
    // Each family enables the mode boxes by a rule of its own, not by values a table could hold.
    switch (family) {
    case ServoFamily::FamilyA:
        m_.vgckNB->setEnabled(!sanwaSR);
        m_.vgckSSR->setEnabled(!futabaSR);
        ShowBox(m_.vgckUR, false, false);
        break;
    case ServoFamily::FamilyB:
        m_.vgckNB->setEnabled(futabaSR || !anyMode);
        m_.vgckSSR->setEnabled(sanwaSR || !anyMode);
        m_.vgckUR->setEnabled(futabaUR || !anyMode);
        break;
    default: // FamilyD: FUTABA SR only; the other two boxes are hidden
        m_.vgckNB->setEnabled(true);
        return;
    }

    if (futabaSR) {
        m_.lbl1->setText(texts::FutabaSrRange);
    } else if (anyMode) {
        m_.lbl1->setText(texts::LowPulseRange);
    } else {
        if (values.ppmClass != NoPulseRangeClass)
            m_.rztrPPM->setValue(values.ppmClass);
        rztrPPMChange();
    }
}

void ParameterEditors::ShowOverload(ServoFamily family, const EditorValues& values) {
    // Where the box is disabled (FamilyB, FamilyD) the view settings have checked it already.
    if (ViewSettingsFor(family)->overloadBoxEnabled)
        m_.vgchckbxCheckBox5->setChecked(values.overloadOn);
    if (values.levelsShown) {
        auto editors = m_.LevelEditors();
        for (std::size_t level = 0; level < values.levels.size(); ++level) {
            editors[2 * level]->setValue(values.levels[level].percent);
            editors[2 * level + 1]->setValue(values.levels[level].seconds);
        }
    }
    m_.ckOLpro->setChecked(m_.vgchckbxCheckBox5->isChecked());
    SetLevelEditorsEnabled(m_.vgchckbxCheckBox5->isChecked());
}

// FamilyB has two travels (FamilyEditors::twoTravels); every other family one, shown on both bars.
void ParameterEditors::ShowTravel(ServoFamily family, int left, int right) {
    m_.vgtrckbrAngle->SetValue(left);
    m_.rztrAngle->setValue(m_.vgtrckbrAngle->value());
    const bool twoTravels = FamilyEditorsFor(family)->twoTravels;
    m_.vgtrckbrTrackBar2->SetValue(twoTravels ? right : m_.vgtrckbrAngle->value());
}

// The captions follow every change of their controls; a value equal to the previous one sends
// no change, so they are rewritten once more here.
void ParameterEditors::RewriteValueCaptions() {
    rztrAngleChange();
    RewriteTravelRightCaption();
    rztrNeutralChange();
    rztrDampingChange();
    rztrPWMChange();
    rztrSensiChange();
}

} // namespace servo::params::ui
