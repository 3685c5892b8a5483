#pragma once

// The editors' behaviour: the change handlers that keep the two editor layers and the value
// captions in step.

#include "link/LinkState.h"
#include "params/ui/FamilyCPage.h"
#include "params/ui/MainParamPage.h"
#include "params/ui/TForm3.h"
#include "platform/Platform.h"

#include <QPushButton>

namespace servo::params::ui {

// The controls of the main window that the editors read and set.
struct EditorControls {
    MainParamPage& main;
    FamilyCPage& familyC;
    TForm3& form3;
    QPushButton& upfButton;     // vgcrnrbtnCornerButton5
    QPushButton& defaultButton; // vgcrnrbtnCornerButton9
};

class ParameterEditors : public QObject {
    Q_OBJECT
public:
    ParameterEditors(EditorControls controls, link::LinkState& state, Platform& platform);

    // Caption handlers: rewrite a caption from its control's position.
    void rztrPPMChange();
    void rztrAngleChange();
    void rztrNeutralChange();
    void rztrPWMChange();
    void rztrDampingChange();
    void rztrSensiChange();
    void rztr3Change();
    void rztr2Change();

    // Copy handlers: the visible editor's value into the hidden control.
    void vgtrckbrAngleChange(widgets::StyledTrackBar* sender);
    void vgtrckbrNeutralChange();
    void vgtrckbrDampingChange();
    void vgtrckbrPWMChange();
    void vgtrckbrSensiChange();
    void vgchckbxCheckBox1Change();
    void vgchckbxCheckBox2Change();

private:
    void Wire();
    void RewriteTravelRightCaption();

    EditorControls c_;
    MainParamPage& m_;
    link::LinkState& state_;
    Platform& platform_;
};

} // namespace servo::params::ui
