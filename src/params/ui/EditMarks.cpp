// Unwritten edits on the window: the editors whose values differ from those last shown or
// written (params::EditBaseline, the one rule of every front end) carry the theme's edit mark,
// a bar by its caption; UnwrittenEditsChanged tells the window to mark the Write button.

#include "params/ui/ParameterEditors.h"
#include "widgets/Theme.h"

#include <string_view>

namespace servo::params::ui {

// Compares the editors' current values with the baseline for the family that baseline was taken
// for.
bool ParameterEditors::HasUnwrittenEdits() const {
    return baseline_.AnyChanged(Values(baseline_.Family()));
}

// After a Write, the current values become the new baseline, which also clears every edit mark.
void ParameterEditors::EditsWritten() {
    TakeBaseline(baseline_.Family());
}

// The baseline is taken before the marks are refreshed, so the refresh compares against the new
// values.
void ParameterEditors::TakeBaseline(ServoFamily family) {
    baseline_.Take(family, Values(family));
    RefreshEditMarks();
}

// The visible controls that show a setting: the editor, or a bar's caption.
std::vector<QWidget*> ParameterEditors::MarkedControlsOf(std::string_view name) const {
    // FamilyC shows PWM power and inversion on its own page, so those two names map to that page's
    // controls.
    const bool familyC = EditorPageOf(baseline_.Family()) == EditorPage::FamilyC;
    const auto levels = m_.LevelEditors();
    if (name == "travel")
        return {m_.lbl2, m_.lbl11};
    if (name == "travel_left")
        return {m_.lbl2};
    if (name == "travel_right")
        return {m_.lbl11};
    if (name == "neutral")
        return {m_.lbl6};
    if (name == "damping")
        return {m_.lbl4};
    if (name == "pwm_power")
        return {familyC ? c_.familyC.lbl13 : m_.lbl3};
    if (name == "sensitivity")
        return {m_.lbl5};
    if (name == "signal_mode")
        return {m_.vgckNB, m_.vgckSSR, m_.vgckUR};
    if (name == "inversion")
        return {familyC ? static_cast<QWidget*>(c_.familyC.ck1) : m_.vgchckbxCheckBox2};
    if (name == "soft_start_level")
        return {m_.vghdcmbtxtbxSoftst};
    if (name == "soft_start")
        return {m_.vgchckbxCheckBox1};
    if (name == "lost_signal")
        return {m_.vghdcmbtxtbxHudComboTextBox1};
    if (name == "overload_protection")
        return {m_.vgchckbxCheckBox5};
    if (name == "min_power")
        return {c_.form3.vglblLabel1};
    if (name == "sys_amp")
        return {c_.form3.vglblLabel2};
    if (name == "protection_time")
        return {c_.familyC.lbl12};
    // level<n>_power, level<n>_time
    if (name.size() > 6 && name.starts_with("level")) {
        // The digit after "level" picks the level, counting from 1: "level2_time" gives level 1
        // and editor index 2·1+1 = 3. A digit outside 1..OverloadLevelCount falls through to no
        // controls.
        const int level = name[5] - '1';
        const bool time = name.ends_with("_time");
        if (level >= 0 && level < OverloadLevelCount)
            return {levels[static_cast<std::size_t>(2 * level + (time ? 1 : 0))]};
    }
    return {};
}

void ParameterEditors::RefreshEditMarks() {
    if (showing_)
        return; // the show ends by taking the new baseline
    std::vector<QWidget*> marked;
    // Every control of every changed setting is collected. A control shared by two settings, such
    // as a travel caption, is marked when either of them changed.
    for (const Setting* s : baseline_.Changed(Values(baseline_.Family())))
        for (QWidget* control : MarkedControlsOf(s->name))
            marked.push_back(control);
    // Every setting's controls are then marked or cleared, so marks left by an earlier refresh go
    // away.
    for (const Setting& s : AllSettings())
        for (QWidget* control : MarkedControlsOf(s.name))
            widgets::theme::MarkEdited(control,
                                       std::find(marked.begin(), marked.end(), control) != marked.end());
    // The signal fires only when the window goes from no marks to some, or back, not on every
    // refresh.
    if (marked.empty() != !anyMarked_) {
        anyMarked_ = !marked.empty();
        emit UnwrittenEditsChanged(anyMarked_);
    }
}

// Each listed bar, box, combo and level editor reruns the refresh on any value change, so the
// marks follow edits as they happen.
void ParameterEditors::WireEditMarks() {
    auto refresh = [this] { RefreshEditMarks(); };
    for (QSlider* bar : {static_cast<QSlider*>(m_.vgtrckbrAngle), static_cast<QSlider*>(m_.vgtrckbrTrackBar2),
                         static_cast<QSlider*>(m_.vgtrckbrNeutral), static_cast<QSlider*>(m_.vgtrckbrDamping),
                         static_cast<QSlider*>(m_.vgtrckbrPWM), static_cast<QSlider*>(m_.vgtrckbrSensi),
                         static_cast<QSlider*>(c_.form3.tb_min), static_cast<QSlider*>(c_.form3.tb_samp),
                         c_.familyC.rztr3, c_.familyC.rztr2})
        connect(bar, &QSlider::valueChanged, this, refresh);
    for (QCheckBox* box : {m_.vgckNB, m_.vgckSSR, m_.vgckUR, m_.vgchckbxCheckBox1, m_.vgchckbxCheckBox2,
                           m_.vgchckbxCheckBox5, c_.familyC.ck1})
        connect(box, &QCheckBox::toggled, this, refresh);
    for (QComboBox* combo : {m_.vghdcmbtxtbxSoftst, m_.vghdcmbtxtbxHudComboTextBox1})
        connect(combo, &QComboBox::currentIndexChanged, this, refresh);
    for (widgets::SpinEdit* spin : m_.LevelEditors())
        connect(spin, &QDoubleSpinBox::valueChanged, this, refresh);
}

} // namespace servo::params::ui
