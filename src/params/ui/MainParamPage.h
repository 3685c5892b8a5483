#pragma once

// The main parameter page (cxtbsht1): for FamilyA, FamilyB, FamilyD and while no family is
// identified. Most parameters exist twice: a visible styled editor and a hidden classic
// control of the same meaning; the hidden controls are never shown.

#include "widgets/Picture.h"
#include "widgets/SpinEdit.h"
#include "widgets/StyledTrackBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>
#include <array>

namespace servo::params::ui {

class MainParamPage : public QWidget {
    Q_OBJECT
public:
    explicit MainParamPage(QWidget* parent = nullptr);

    widgets::Picture* img4;

    // Row captions and the styled track bars of the scene vgscn3.
    QLabel* lbl11; // travel right
    QLabel* lbl2;  // travel left
    QLabel* lbl6;  // neutral
    QLabel* lbl4;  // damping
    QLabel* lbl3;  // PWM power
    QLabel* lbl5;  // sensitivity
    QWidget* vgscn3;
    widgets::StyledTrackBar* vgtrckbrTrackBar2; // Tag 2
    widgets::StyledTrackBar* vgtrckbrAngle;     // Tag 1
    widgets::StyledTrackBar* vgtrckbrNeutral;
    widgets::StyledTrackBar* vgtrckbrDamping;
    widgets::StyledTrackBar* vgtrckbrPWM;
    widgets::StyledTrackBar* vgtrckbrSensi;

    // Overload protection and its three levels.
    QCheckBox* vgchckbxCheckBox5;
    QLabel* overloadCaption;
    QLabel* lbl8;
    QLabel* lbl9;
    QLabel* lbl10;
    widgets::SpinEdit* edtL1Time;
    widgets::SpinEdit* edtL1PWM;
    widgets::SpinEdit* edtL2Time;
    widgets::SpinEdit* edtL2PWM;
    widgets::SpinEdit* edtL3Time;
    widgets::SpinEdit* edtL3PWM;
    QLabel* lblLevelTime;  // the unit of the time column: "seconds"
    QLabel* lblLevelPower; // the unit of the power column: "% of full power"

    // The scene vgscn4: signal modes, lost-signal behaviour, soft start.
    QWidget* vgscn4;
    QCheckBox* vgchckbxCheckBox2; // "Inversion"
    QCheckBox* vgckNB;            // "FUTABA SR"
    QCheckBox* vgckUR;            // "FUTABA UR"
    QCheckBox* vgckSSR;           // "SANWA SR"
    QLabel* lblLostSignal;        // "On lost signal:"
    QComboBox* vghdcmbtxtbxHudComboTextBox1;
    QCheckBox* vgchckbxCheckBox1; // soft start on/off
    QLabel* vglblLabel1;          // "Soft Start", the box's caption
    QLabel* lblSoftStartLevel;    // "Soft-start level:", shown with the level list
    QComboBox* vghdcmbtxtbxSoftst;

    // Hidden classic controls.
    QSlider* rztrAngle;
    QSlider* rztrNeutral;
    QSlider* rztrDamping;
    QSlider* rztrPWM;
    QSlider* rztrSensi;
    QSlider* rztrPPM;
    QLabel* lbl1; // "PPM Range:"
    QCheckBox* ckOLpro;
    QCheckBox* ckInv;
    QCheckBox* ckNB;
    QCheckBox* ckSSR;
    QCheckBox* ckSoftStart;
    QComboBox* cbbLostPPM;
    QLabel* lbl7;
    QLabel* cxlbl1;

    // Identity box.
    QGroupBox* cxgrpbx2;
    QLabel* cxlblServoName;
    QLabel* cxlblManuf;
    QLabel* cxlblFirm;

    // The six level editors, in the order level 1 power, level 1 time, level 2 power, ...
    std::array<widgets::SpinEdit*, 6> LevelEditors() const {
        return {edtL1PWM, edtL1Time, edtL2PWM, edtL2Time, edtL3PWM, edtL3Time};
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace servo::params::ui
