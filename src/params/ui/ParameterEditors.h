#pragma once

// The editors' behaviour: the show operations that put a parameter block into the editors, the
// apply operations that lay the editor values over a block image, and the change handlers that
// keep the two editor layers, the value captions and the signal-mode boxes in step.
//
// Which values a family's block shows and stores, and the limits of every value, are the editor
// model's (params/FamilyEditors.h); these editors put its values on the widgets and read them
// back.
//
// Files: ParameterEditors.cpp (wiring, caption and copy handlers), SignalModeHandlers.cpp (the
// overload box and the three signal-mode boxes), ShowOperations.cpp, ApplyOperations.cpp,
// EditMarks.cpp (the marks of unwritten edits).

#include "link/LinkState.h"
#include "params/BlockLayout.h"
#include "params/EditBaseline.h"
#include "params/EditorValues.h"
#include "params/FamilyEditors.h"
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
#include <string_view>
#include <vector>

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
    // Takes back the value rules that refer to this object: the editors outlive it and may still
    // write their text (a focus change while the window closes).
    ~ParameterEditors() override;

    // The show operation: the block's values as the editor model shows them (params::ShowValues,
    // the family's entry of params::FamilyEditorsFor) put into the editors of the main page and
    // the power settings dialog after the family's view settings (FamilyC: into the FamilyC
    // page). A FamilyA block with protection off leaves the level editors as they were. The block
    // is only read. CurrentFamily is expected to name the block's family already. Nothing changes
    // for a family without editors or a block shorter than the family's (the outcome says so).
    BlockOutcome ShowBlock(ServoFamily family, std::span<const std::uint8_t> block);

    // The apply operation: the values the editors hold (Values) laid over the block in place by
    // the editor model (params::ApplyValues, limited to the family's ranges); bytes the editors
    // do not own keep their values. It reads the controls and changes none.
    BlockOutcome ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) const;

    // The values the editors hold, as a family's apply reads them.
    EditorState Values(ServoFamily family) const;

    // Unwritten edits (params::EditBaseline): a show takes the values it leaves as the baseline,
    // EditsWritten the values a Write stored. Changed editors carry the theme's edit mark.
    bool HasUnwrittenEdits() const;
    void EditsWritten();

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

signals:
    // Whether any editor now holds an unwritten edit; sent when that changes.
    void UnwrittenEditsChanged(bool any);

private:
    void Wire();
    void WireEditMarks();
    void TakeBaseline(ServoFamily family);
    void RefreshEditMarks();
    std::vector<QWidget*> MarkedControlsOf(std::string_view setting) const;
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
    void ShowFamilyCPage(const FamilyCValues& values);
    void ApplyViewSettings(const FamilyViewSettings& view);
    void ShowSoftStart(ServoFamily family, const EditorValues& values);
    void ShowSignalModes(ServoFamily family, const EditorValues& values);
    void ShowOverload(ServoFamily family, const EditorValues& values);
    void ShowTravel(ServoFamily family, int left, int right);
    void RewriteValueCaptions();

    // Apply operations (ApplyOperations.cpp): the values of each page.
    EditorValues ReadMainPage(ServoFamily family) const;
    FamilyCValues ReadFamilyCPage() const;

    EditorControls c_;
    MainParamPage& m_;
    link::LinkState& state_;
    Platform& platform_;
    // The time editors' scale: that of the family whose view settings are in force.
    std::optional<LevelScale> timeScale_;
    EditBaseline baseline_;
    bool showing_ = false; // a show is putting values in: no marks until it ends
    bool anyMarked_ = false;
};

} // namespace servo::params::ui
