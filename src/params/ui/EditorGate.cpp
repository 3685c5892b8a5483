#include "params/ui/EditorGate.h"

#include "params/FamilyEditors.h"

namespace servo::params::ui {

EditorGate::EditorGate(MainParamPage& main, FamilyCPage& familyC, TForm3& power)
    : main_(main), familyC_(familyC), power_(power) {
    Close();
}

void EditorGate::Shown(ServoFamily family) {
    if (!FamilyEditorsFor(family))
        return;
    // The other page keeps its state: a show leaves that page's values alone.
    if (EditorPageOf(family) == EditorPage::FamilyC)
        SetFamilyC(true);
    else
        SetMain(true);
}

void EditorGate::Close() {
    SetMain(false);
    SetFamilyC(false);
}

void EditorGate::Follow(bool adapterReady, bool servoPresent) {
    if ((adapterReady_ && !adapterReady) || (servoPresent_ && !servoPresent))
        Close();
    adapterReady_ = adapterReady;
    servoPresent_ = servoPresent;
}

// The bars, the overload box, the signal modes, the lost-signal and soft-start controls sit on
// the scenes vgscn3 and vgscn4: disabling a scene disables them and gives each its own state
// back when it is enabled again. The level editors sit on the page; a show sets their state
// (they follow the overload box), so opening leaves them as the show put them.
void EditorGate::SetMain(bool open) {
    if (open == mainOpen_)
        return;
    mainOpen_ = open;
    main_.vgscn3->setEnabled(open);
    main_.vgscn4->setEnabled(open);
    if (!open)
        for (widgets::SpinEdit* editor : main_.LevelEditors())
            editor->setEnabled(false);
    power_.tb_min->setEnabled(open);
    power_.tb_samp->setEnabled(open);
}

void EditorGate::SetFamilyC(bool open) {
    if (open == familyCOpen_)
        return;
    familyCOpen_ = open;
    for (QWidget* editor : std::initializer_list<QWidget*>{familyC_.rztr3, familyC_.rztr2, familyC_.ck1})
        editor->setEnabled(open);
}

} // namespace servo::params::ui
