/*
 * Connects the main page's and FamilyC page's sliders and boxes to their handlers, and holds the
 * caption and copy handlers. A caption handler rewrites a label from its slider's position. A copy
 * handler carries a visible editor's value into its hidden twin, and the twin's own connection
 * then runs its caption handler. The constructor connects the handlers first, then installs the
 * level editors' value rules, then wires the edit marks. The destructor takes back the time
 * editors' rules because they capture this.
 */
#include "params/ui/ParameterEditors.h"

#include <algorithm>

namespace servo::params::ui {

namespace {

QString OneDecimal(double value) {
    return QString::number(value, 'f', 1);
}

// The position is formatted by CountText as a power percentage, then " %" is appended.
QString PowerPercentText(int position) {
    return QString::fromStdString(CountText({CountQuantity::PowerPercent}, position)) + " %";
}

// Indexed by the clamped sensitivity position 0..3, so the order must match the slider's
// positions.
const char* const SensitivityNames[] = {"Ultra High", "High", "Medium", "Low"};
// Indexed by the clamped pulse-range position 0..2, in the slider's order.
const char* const PulseRangeNames[] = {"500~2500 us", "900~2100 us", "1100~1900 us"};

} // namespace

ParameterEditors::ParameterEditors(EditorControls controls, link::LinkState& state, Platform& platform)
    : c_(controls), m_(controls.main), state_(state), platform_(platform) {
    Wire();
    SetLevelEditorRules();
    WireEditMarks();
}

ParameterEditors::~ParameterEditors() {
    // Only the time editors' rules capture this; the PWM editors' rules hold just a copy of the
    // power scale and stay valid after this object is gone.
    for (widgets::SpinEdit* editor : {m_.edtL1Time, m_.edtL2Time, m_.edtL3Time})
        editor->SetValueRules({});
}

void ParameterEditors::SetLevelEditorRules() {
    // Computed once and captured by value into every PWM editor's three rules.
    const LevelScale power = LevelPowerScale();
    for (widgets::SpinEdit* editor : {m_.edtL1PWM, m_.edtL2PWM, m_.edtL3PWM})
        editor->SetValueRules(
            {[power](double typed) { return SettleLevelValue(power, typed).value; },
             [power](double current, int steps) { return StepLevelValue(power, current, steps).value; },
             [power](double value) { return QString::fromStdString(LevelValueText(power, value)); }});
    for (widgets::SpinEdit* editor : {m_.edtL1Time, m_.edtL2Time, m_.edtL3Time}) {
        // Before any family's view settings the editors are disabled; their values stay as typed.
        editor->SetValueRules(
            {[this](double typed) { return timeScale_ ? SettleLevelValue(*timeScale_, typed).value : typed; },
             [this, editor](double current, int steps) {
                 if (timeScale_)
                     return StepLevelValue(*timeScale_, current, steps).value;
                 // Without a scale a step moves by the spin box's own step, e.g. current 1.0,
                 // steps 2, singleStep 0.1 gives 1.2.
                 return current + steps * editor->singleStep();
             },
             [this](double value) {
                 // With no scale the text falls back to one decimal, e.g. 2 shows as "2.0".
                 return timeScale_ ? QString::fromStdString(LevelValueText(*timeScale_, value))
                                   : OneDecimal(value);
             }});
    }
}

void ParameterEditors::Wire() {
    // Every valueChanged runs its handler, whether the user, a show or a copy handler set the
    // value.
    connect(m_.rztrPPM, &QSlider::valueChanged, this, &ParameterEditors::rztrPPMChange);
    connect(m_.rztrAngle, &QSlider::valueChanged, this, &ParameterEditors::rztrAngleChange);
    connect(m_.rztrNeutral, &QSlider::valueChanged, this, &ParameterEditors::rztrNeutralChange);
    connect(m_.rztrPWM, &QSlider::valueChanged, this, &ParameterEditors::rztrPWMChange);
    connect(m_.rztrDamping, &QSlider::valueChanged, this, &ParameterEditors::rztrDampingChange);
    connect(m_.rztrSensi, &QSlider::valueChanged, this, &ParameterEditors::rztrSensiChange);
    connect(c_.familyC.rztr3, &QSlider::valueChanged, this, &ParameterEditors::rztr3Change);
    connect(c_.familyC.rztr2, &QSlider::valueChanged, this, &ParameterEditors::rztr2Change);

    // Both travel bars share one handler; the lambda passes the sending bar, which the handler
    // tells apart by its Tag.
    connect(m_.vgtrckbrAngle, &QSlider::valueChanged, this,
            [this] { vgtrckbrAngleChange(m_.vgtrckbrAngle); });
    connect(m_.vgtrckbrTrackBar2, &QSlider::valueChanged, this,
            [this] { vgtrckbrAngleChange(m_.vgtrckbrTrackBar2); });
    connect(m_.vgtrckbrNeutral, &QSlider::valueChanged, this, &ParameterEditors::vgtrckbrNeutralChange);
    connect(m_.vgtrckbrDamping, &QSlider::valueChanged, this, &ParameterEditors::vgtrckbrDampingChange);
    connect(m_.vgtrckbrPWM, &QSlider::valueChanged, this, &ParameterEditors::vgtrckbrPWMChange);
    connect(m_.vgtrckbrSensi, &QSlider::valueChanged, this, &ParameterEditors::vgtrckbrSensiChange);
    connect(m_.vgchckbxCheckBox1, &QCheckBox::toggled, this, &ParameterEditors::vgchckbxCheckBox1Change);
    connect(m_.vgchckbxCheckBox2, &QCheckBox::toggled, this, &ParameterEditors::vgchckbxCheckBox2Change);

    // The overload box and the signal-mode boxes, visible and hidden layer alike.
    connect(m_.vgchckbxCheckBox5, &QCheckBox::toggled, this, [this] { ckOLproClick(m_.vgchckbxCheckBox5); });
    // Each visible box and its hidden twin run the same handler with themselves as sender, so the
    // handler can tell which one changed.
    connect(m_.ckOLpro, &QCheckBox::toggled, this, [this] { ckOLproClick(m_.ckOLpro); });
    connect(m_.vgckNB, &QCheckBox::toggled, this, [this] { ckNBClick(m_.vgckNB); });
    connect(m_.ckNB, &QCheckBox::toggled, this, [this] { ckNBClick(m_.ckNB); });
    connect(m_.vgckSSR, &QCheckBox::toggled, this, [this] { ckSSRClick(m_.vgckSSR); });
    connect(m_.ckSSR, &QCheckBox::toggled, this, [this] { ckSSRClick(m_.ckSSR); });
    // FUTABA UR has no hidden twin, so its handler takes no sender.
    connect(m_.vgckUR, &QCheckBox::toggled, this, &ParameterEditors::vgckURChange);
}

void ParameterEditors::rztrPPMChange() {
    // The clamp keeps the index inside PulseRangeNames whatever range the slider was given.
    int position = std::clamp(m_.rztrPPM->value(), 0, 2);
    m_.lbl1->setText(QString("PPM Range: ") + PulseRangeNames[position]);
    m_.rztrPPM->hide();
}

void ParameterEditors::rztrAngleChange() {
    m_.lbl2->setText(QString("Travel Range L: %1").arg(m_.rztrAngle->value()));
}

void ParameterEditors::rztrNeutralChange() {
    m_.lbl6->setText(QString("Servo Neutral: %1").arg(m_.rztrNeutral->value()));
}

void ParameterEditors::rztrPWMChange() {
    m_.lbl3->setText("PWM Power: " + PowerPercentText(m_.rztrPWM->value()));
}

void ParameterEditors::rztrDampingChange() {
    m_.lbl4->setText(QString("Damping Factor: %1").arg(m_.rztrDamping->value()));
}

void ParameterEditors::rztrSensiChange() {
    // Clamped to 0..3 to stay inside SensitivityNames.
    int position = std::clamp(m_.rztrSensi->value(), 0, 3);
    m_.lbl5->setText(QString("Sensitivity: ") + SensitivityNames[position]);
}

void ParameterEditors::rztr3Change() {
    c_.familyC.lbl13->setText("PWM Power: " + PowerPercentText(c_.familyC.rztr3->value()));
}

void ParameterEditors::rztr2Change() {
    // The position is counted by CountText as tenths of a second, then " s" is appended.
    c_.familyC.lbl12->setText("ProPTL: " +
                              QString::fromStdString(CountText({CountQuantity::TimeSeconds, TimeUnit::Tenth},
                                                               c_.familyC.rztr2->value())) +
                              " s");
}

void ParameterEditors::RewriteTravelRightCaption() {
    m_.lbl11->setText(QString("Travel Range R: %1").arg(m_.vgtrckbrTrackBar2->value()));
}

// Shared by both travel bars. FamilyB has two independent travels; every other family has
// one travel shown on both bars.
void ParameterEditors::vgtrckbrAngleChange(widgets::StyledTrackBar* sender) {
    // Null when CurrentFamily has no editors; twoTravels is then false and the bars move together.
    const FamilyEditors* family = FamilyEditorsFor(state_.CurrentFamily);
    const bool twoTravels = family && family->twoTravels;
    if (sender->Tag() == 1) {
        m_.rztrAngle->setValue(m_.vgtrckbrAngle->value());
        if (twoTravels)
            return;
        // Mirroring into the right bar runs this handler again with Tag 2, which sets the left bar
        // to the value it already holds; an equal value sends no change, so the loop ends there.
        m_.vgtrckbrTrackBar2->SetValue(m_.vgtrckbrAngle->value());
        // Rewritten here because the right bar may already hold the value and then sends no change
        // of its own.
        RewriteTravelRightCaption();
    } else if (sender->Tag() == 2) {
        // With two travels the right bar stands alone and only its caption follows.
        if (!twoTravels)
            m_.vgtrckbrAngle->SetValue(m_.vgtrckbrTrackBar2->value());
        RewriteTravelRightCaption();
    }
}

void ParameterEditors::vgtrckbrNeutralChange() {
    // The hidden slider's own connection then rewrites the matching caption.
    m_.rztrNeutral->setValue(m_.vgtrckbrNeutral->value());
}
void ParameterEditors::vgtrckbrDampingChange() {
    m_.rztrDamping->setValue(m_.vgtrckbrDamping->value());
}
void ParameterEditors::vgtrckbrPWMChange() {
    m_.rztrPWM->setValue(m_.vgtrckbrPWM->value());
}
void ParameterEditors::vgtrckbrSensiChange() {
    m_.rztrSensi->setValue(m_.vgtrckbrSensi->value());
}
void ParameterEditors::vgchckbxCheckBox1Change() {
    m_.ckSoftStart->setChecked(m_.vgchckbxCheckBox1->isChecked());
}
void ParameterEditors::vgchckbxCheckBox2Change() {
    m_.ckInv->setChecked(m_.vgchckbxCheckBox2->isChecked());
}

} // namespace servo::params::ui
