// The overload box and the three signal-mode boxes of the main page.
//
// FUTABA SR, SANWA SR and FUTABA UR exclude one another: checking one disables the others, and a
// box checked while another mode is on is cleared again. The low-pulse modes shorten the travel
// to fit their pulse range and lengthen it again when cleared, by the editor model's factors
// where the model says the family's travel follows the signal mode (params/SignalMode.h). The
// handlers also run when a show operation changes a box.

#include "params/FamilyEditors.h"
#include "params/SignalMode.h"
#include "params/ui/EditorTexts.h"
#include "params/ui/ParameterEditors.h"

#include <QSignalBlocker>

namespace servo::params::ui {

namespace {

constexpr double FutabaSrShrink = FutabaSrTravel.enter;
constexpr double FutabaSrGrow = FutabaSrTravel.leave;
constexpr double LowPulseShrink = LowPulseTravel.enter;
constexpr double LowPulseGrow = LowPulseTravel.leave;

} // namespace

bool ParameterEditors::TakeOverFromHidden(QCheckBox* sender, QCheckBox* visible, QCheckBox* hidden) {
    if (sender == hidden) {
        // The hidden box means the same as the visible one: a change of it is a change of the
        // visible box, whose own change runs this handler with the whole effect.
        if (hidden->isChecked() != visible->isChecked())
            visible->setChecked(hidden->isChecked());
        return false;
    }
    // Keep the hidden box in step without running the handler a second time.
    const QSignalBlocker quiet(hidden);
    hidden->setChecked(visible->isChecked());
    return true;
}

// The travel becomes rztrAngle's position times factor, rounded and limited by the bar as
// params::ScaledTravel does; the bar's change handler carries it to rztrAngle, the travel-right
// bar and their captions. A family whose travel does not follow the signal mode (FamilyB,
// FamilyD) keeps it; before any family's block is shown the boxes scale it as FamilyA's do.
void ParameterEditors::ScaleTravel(double factor) {
    const FamilyEditors* editors = FamilyEditorsFor(state_.CurrentFamily);
    if (editors && !editors->travelFollowsSignalMode)
        return;
    m_.vgtrckbrAngle->SetValue(m_.rztrAngle->value() * factor);
}

void ParameterEditors::SetLevelEditorsEnabled(bool enabled) {
    for (widgets::SpinEdit* editor : m_.LevelEditors())
        editor->setEnabled(enabled);
}

void ParameterEditors::ckOLproClick(QCheckBox* sender) {
    if (!TakeOverFromHidden(sender ? sender : m_.vgchckbxCheckBox5, m_.vgchckbxCheckBox5, m_.ckOLpro))
        return;
    // The level editors keep their values either way.
    SetLevelEditorsEnabled(m_.vgchckbxCheckBox5->isChecked());
}

void ParameterEditors::ckNBClick(QCheckBox* sender) {
    platform_.Debug(texts::FutabaSrTrace);
    if (!TakeOverFromHidden(sender ? sender : m_.vgckNB, m_.vgckNB, m_.ckNB))
        return;
    if (IsFamily(ServoFamily::FamilyD))
        return;
    if (m_.vgckSSR->isChecked() || m_.vgckUR->isChecked()) {
        m_.vgckNB->setChecked(false);
        return;
    }
    if (m_.vgckNB->isChecked()) {
        m_.vgckSSR->setEnabled(false);
        m_.vgckUR->setEnabled(false);
        m_.lbl1->setText(texts::FutabaSrRange);
        ScaleTravel(FutabaSrShrink);
    } else {
        m_.vgckSSR->setEnabled(true);
        m_.vgckUR->setEnabled(OffersSignalMode(state_.CurrentFamily, SignalMode::FutabaUr));
        rztrPPMChange();
        ScaleTravel(FutabaSrGrow);
    }
}

void ParameterEditors::ckSSRClick(QCheckBox* sender) {
    platform_.Debug(texts::SanwaSrTrace);
    if (!TakeOverFromHidden(sender ? sender : m_.vgckSSR, m_.vgckSSR, m_.ckSSR))
        return;
    if (m_.vgckNB->isChecked()) {
        m_.vgckSSR->setChecked(false);
        m_.vgckUR->setChecked(false);
        return;
    }
    if (m_.vgckSSR->isChecked()) {
        m_.vgckNB->setEnabled(false);
        m_.vgckUR->setEnabled(false);
        m_.lbl1->setText(texts::LowPulseRange);
        ScaleTravel(LowPulseShrink);
    } else {
        m_.vgckNB->setEnabled(true);
        m_.vgckUR->setEnabled(OffersSignalMode(state_.CurrentFamily, SignalMode::FutabaUr));
        rztrPPMChange();
        ScaleTravel(LowPulseGrow);
    }
}

void ParameterEditors::vgckURChange() {
    platform_.Debug(texts::FutabaUrTrace);
    if (m_.vgckNB->isChecked()) {
        m_.vgckSSR->setChecked(false);
        m_.vgckUR->setChecked(false);
        return;
    }
    // The SANWA SR box is the FUTABA UR box's to disable where the family offers both (FamilyB).
    const bool bothOffered = OffersSignalMode(state_.CurrentFamily, SignalMode::FutabaUr);
    if (m_.vgckUR->isChecked()) {
        m_.vgckNB->setEnabled(false);
        if (bothOffered)
            m_.vgckSSR->setEnabled(false);
        m_.lbl1->setText(texts::LowPulseRange);
        ScaleTravel(LowPulseShrink);
    } else {
        m_.vgckNB->setEnabled(true);
        if (bothOffered)
            m_.vgckSSR->setEnabled(true);
        rztrPPMChange();
        ScaleTravel(LowPulseGrow);
    }
}

} // namespace servo::params::ui
