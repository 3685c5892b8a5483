#pragma once

// The editors' behaviour: the show operations that put a parameter block into the editors, the
// apply operations that lay the editor values over a block image, and the change handlers that
// keep the two editor layers, the value captions and the signal-mode boxes in step.
//
// Files: ParameterEditors.cpp (wiring, caption and copy handlers), SignalModeHandlers.cpp (the
// overload box and the three signal-mode boxes), ShowOperations.cpp, ApplyOperations.cpp.

#include "link/LinkState.h"
#include "params/BlockLayout.h"
#include "params/EditorValues.h"
#include "params/LevelEntry.h"
#include "params/ViewSettings.h"
#include "params/ui/FamilyCPage.h"
#include "params/ui/MainParamPage.h"
#include "params/ui/TForm3.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QPushButton>
#include <cstdint>
#include <span>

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
    // `state` gives CurrentFamily (read by the handlers) and UpdateAllowed (the "UPF" button);
    // `platform` takes the signal-mode handlers' debug traces.
    ParameterEditors(EditorControls controls, link::LinkState& state, Platform& platform);

    // Show operations: apply the family's view settings, then put the block's values into the
    // editors of the main page and the power settings dialog (FamilyC: into the FamilyC page).
    // The block is only read. CurrentFamily is expected to name the block's family already.
    void ShowBlockFamilyA(std::span<const std::uint8_t, params::FamilyABlockSize> block);
    void ShowBlockFamilyB(std::span<const std::uint8_t, params::FamilyBBlockSize> block);
    void ShowBlockFamilyC(std::span<const std::uint8_t, params::FamilyCBlockSize> block);
    void ShowBlockFamilyD(std::span<const std::uint8_t, params::FamilyDBlockSize> block);

    // Apply operations: lay the editor values over the block in place; bytes the editors do not
    // own keep their values. They read the controls and change none.
    void ApplyEditorsFamilyA(std::span<std::uint8_t, params::FamilyABlockSize> block);
    void ApplyEditorsFamilyB(std::span<std::uint8_t, params::FamilyBBlockSize> block);
    void ApplyEditorsFamilyC(std::span<std::uint8_t, params::FamilyCBlockSize> block);
    void ApplyEditorsFamilyD(std::span<std::uint8_t, params::FamilyDBlockSize> block);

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

    // The overload box (vgchckbxCheckBox5) and the hidden ckOLpro: the level editors follow.
    // The signal-mode boxes: FUTABA SR (vgckNB, hidden ckNB), SANWA SR (vgckSSR, hidden ckSSR)
    // and FUTABA UR (vgckUR). A change of either box of a pair runs the handler once; the pair
    // is kept in step. No sender means the visible box.
    void ckOLproClick(QCheckBox* sender = nullptr);
    void ckNBClick(QCheckBox* sender = nullptr);
    void ckSSRClick(QCheckBox* sender = nullptr);
    void vgckURChange();

private:
    void Wire();
    // The six level editors keep only values that a store gives back as shown (LevelEntry).
    void SetLevelEditorRules();
    void RewriteTravelRightCaption();

    // Signal modes and the overload box (SignalModeHandlers.cpp).
    bool IsFamily(ServoFamily family) const { return state_.CurrentFamily == family; }
    // Runs a pair's handler for its visible box. A change of the hidden box is handed to the
    // visible box; returns false when the caller has nothing more to do.
    bool TakeOverFromHidden(QCheckBox* sender, QCheckBox* visible, QCheckBox* hidden);
    void ScaleTravel(double factor);
    void SetLevelEditorsEnabled(bool enabled);

    // Show operations (ShowOperations.cpp).
    void ShowMainPage(ServoFamily family, const EditorValues& values);
    void ApplyViewSettings(const FamilyViewSettings& view);
    void ShowSoftStart(ServoFamily family, const EditorValues& values);
    void ShowSignalModes(ServoFamily family, const EditorValues& values);
    void ShowOverload(ServoFamily family, const EditorValues& values);
    void ShowTravel(ServoFamily family, int left, int right);
    void RewriteValueCaptions();

    // Apply operations (ApplyOperations.cpp): the values the family's apply reads.
    EditorValues ReadMainPage(ServoFamily family) const;

    EditorControls c_;
    MainParamPage& m_;
    link::LinkState& state_;
    Platform& platform_;
    // The time editors' scale: that of the family whose view settings are in force.
    std::optional<LevelScale> timeScale_;
};

} // namespace servo::params::ui
