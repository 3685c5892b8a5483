/*
 * Builds the main parameter page at fixed pixel positions. Row captions sit on the left and six
 * styled bars in scene vgscn3. The overload box and six level spin editors sit to the right, and
 * the mode boxes and two lists are in scene vgscn4. Below these come the hidden classic controls
 * and the identity box. The bars and the scene-4 controls are children of the two scenes, so
 * enabling a scene governs them all. The level editors and their captions sit on the page itself,
 * and every spin editor starts disabled. The background picture is created first, lowered last and
 * redrawn on every resize.
 */
#include "params/ui/MainParamPage.h"

#include "params/ViewSettings.h"
#include "params/ui/FormControls.h"
#include "widgets/Artwork.h"

#include <QResizeEvent>

namespace servo::params::ui {

namespace {

constexpr int CaptionLeft = 24;
constexpr int CaptionWidth = 190;
constexpr int RowTop = 16;
// Row n starts at RowTop + n·RowStep. Row 5, for example, starts at 16 + 5·38 = 206.
constexpr int RowStep = 38;
constexpr int BarWidth = 360;
// The time editors' maximum until a family's view settings set theirs.
constexpr double InitialTimeMax = 25.5;

// Bars sit at x 0 inside their scene, so the scene's own x places them beside the captions.
widgets::StyledTrackBar* MakeStyledBar(QWidget* scene, const QString& name, int row, int minimum, int maximum,
                                       int value) {
    auto* bar = new widgets::StyledTrackBar(name, scene);
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setGeometry(0, RowTop + row * RowStep, BarWidth, 24);
    return bar;
}

// The range is set before the value, so the start value is clamped to the new range and not to a
// default one. Every spin editor starts disabled.
widgets::SpinEdit* MakeSpin(QWidget* parent, const QString& name, const QString& unit, double value,
                            double step, double minimum, double maximum, QRect geometry) {
    auto* spin = new widgets::SpinEdit(name, unit, parent);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    spin->setGeometry(geometry);
    spin->setEnabled(false);
    return spin;
}

} // namespace

MainParamPage::MainParamPage(QWidget* parent) : QWidget(parent) {
    setObjectName("cxtbsht1");

    img4 = new widgets::Picture("img4", this);

    // A caption on row n lines up with the bar on row n. The bar is in the scene, whose top is 0,
    // and both use RowTop + n·RowStep.
    auto caption = [this](const QString& name, const QString& text, int row) {
        return MakeLabel(this, name, text, QRect(CaptionLeft, RowTop + row * RowStep, CaptionWidth, 24));
    };
    lbl11 = caption("lbl11", "Servo AngleR:", 0);
    lbl2 = caption("lbl2", "Servo AngleL:", 1);
    lbl6 = caption("lbl6", "Servo Neutral:", 2);
    lbl4 = caption("lbl4", "Damping Factor: ", 3);
    lbl3 = caption("lbl3", "PWM Power:", 4);
    lbl5 = caption("lbl5", "Sensitivity : ", 5);

    vgscn3 = new QWidget(this);
    vgscn3->setObjectName("vgscn3");
    // The scene starts at x 24 + 190 = 214, right of the captions. It is 16 + 6·38 = 244 high,
    // which covers the six rows.
    vgscn3->setGeometry(CaptionLeft + CaptionWidth, 0, 600, RowTop + 6 * RowStep);
    // Row 0 holds vgtrckbrTrackBar2 beside lbl11, and row 1 holds vgtrckbrAngle beside lbl2.
    vgtrckbrTrackBar2 = MakeStyledBar(vgscn3, "vgtrckbrTrackBar2", 0, 1, 255, 1);
    vgtrckbrTrackBar2->SetTag(2);
    vgtrckbrAngle = MakeStyledBar(vgscn3, "vgtrckbrAngle", 1, 1, 255, 1);
    vgtrckbrAngle->SetTag(1);
    vgtrckbrNeutral = MakeStyledBar(vgscn3, "vgtrckbrNeutral", 2, 1, 100, 1);
    vgtrckbrDamping = MakeStyledBar(vgscn3, "vgtrckbrDamping", 3, 50, 600, 50);
    vgtrckbrPWM = MakeStyledBar(vgscn3, "vgtrckbrPWM", 4, 1, 255, 100);
    vgtrckbrSensi = MakeStyledBar(vgscn3, "vgtrckbrSensi", 5, SensitivityRange.min, SensitivityRange.max, 1);
    vgtrckbrSensi->setTickPosition(QSlider::TicksBelow);
    vgtrckbrSensi->setTickInterval(1);

    // Overload protection, right of the bars.
    vgchckbxCheckBox5 = MakeCheckBox(vgscn3, "vgchckbxCheckBox5", QString(), false);
    // The box is a child of vgscn3 at scene x 410 (page x 624), so disabling the scene disables
    // it.
    vgchckbxCheckBox5->setGeometry(BarWidth + 50, RowTop, 24, 24);
    vgchckbxCheckBox5->setToolTip("Overload Protection");
    // The caption sits on the page at x 214 + 360 + 78 = 652, just right of the 24-wide box.
    // Because it lies outside the scene, CaptionFollowsBox is what greys it out.
    overloadCaption = MakeLabel(this, "overloadCaption", "Overload Protection",
                                QRect(vgscn3->x() + BarWidth + 78, RowTop, 170, 24));
    // Level k's caption goes on row k + 1, so the three levels fill rows 1 to 3 under the overload
    // box.
    auto levelCaption = [this](const QString& name, const QString& text, int level) {
        return MakeLabel(this, name, text,
                         QRect(vgscn3->x() + BarWidth + 50, RowTop + (level + 1) * RowStep, 70, 26));
    };
    lbl8 = levelCaption("lbl8", "Level 1: ", 0);
    lbl9 = levelCaption("lbl9", "Level 2: ", 1);
    lbl10 = levelCaption("lbl10", "Level 3: ", 2);
    const int timeLeft = vgscn3->x() + BarWidth + 120;
    // The time column starts at 214 + 360 + 120 = 694, and the power column 100 further at 794.
    const int powerLeft = timeLeft + 100;
    auto rowRect = [](int left, int level) { return QRect(left, RowTop + (level + 1) * RowStep, 92, 26); };
    // The time editors step by 0.2 and top out at InitialTimeMax = 25.5 until a family's view
    // settings set their maximum.
    edtL1Time =
        MakeSpin(this, "edtL1Time", " S", 1.5, 0.2, LevelSecondsMin, InitialTimeMax, rowRect(timeLeft, 0));
    edtL1PWM =
        MakeSpin(this, "edtL1PWM", " %", 60, 0.1, LevelPercentMin, LevelPercentMax, rowRect(powerLeft, 0));
    edtL2Time =
        MakeSpin(this, "edtL2Time", " S", 5, 0.2, LevelSecondsMin, InitialTimeMax, rowRect(timeLeft, 1));
    edtL2PWM =
        MakeSpin(this, "edtL2PWM", " %", 40, 0.1, LevelPercentMin, LevelPercentMax, rowRect(powerLeft, 1));
    edtL3Time =
        MakeSpin(this, "edtL3Time", " S", 10.5, 0.2, LevelSecondsMin, InitialTimeMax, rowRect(timeLeft, 2));
    edtL3PWM =
        MakeSpin(this, "edtL3PWM", " %", 29, 0.1, LevelPercentMin, LevelPercentMax, rowRect(powerLeft, 2));
    // The units of the two columns, under them.
    lblLevelTime = MakeLabel(this, "lblLevelTime", "seconds", rowRect(timeLeft, 3));
    // The power unit label takes row 3's y (16 + 4·38 = 168) from rowRect but uses its own
    // 150-wide box, so the longer text fits.
    lblLevelPower =
        MakeLabel(this, "lblLevelPower", "% of full power", QRect(powerLeft, rowRect(0, 3).y(), 150, 26));
    lblLevelTime->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblLevelPower->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Signal modes, lost signal and soft start.
    vgscn4 = new QWidget(this);
    vgscn4->setObjectName("vgscn4");
    // The scene starts 8 below vgscn3's bottom, at 16 + 6·38 + 8 = 252.
    vgscn4->setGeometry(CaptionLeft, RowTop + 6 * RowStep + 8, 940, 92);
    vgchckbxCheckBox2 = MakeCheckBox(vgscn4, "vgchckbxCheckBox2", "Inversion", false);
    vgckNB = MakeCheckBox(vgscn4, "vgckNB", "FUTABA SR", false);
    vgckUR = MakeCheckBox(vgscn4, "vgckUR", "FUTABA UR", false);
    vgckSSR = MakeCheckBox(vgscn4, "vgckSSR", "SANWA SR", false);
    // The four boxes land at x 0, 130, 260 and 390, in the order Inversion, FUTABA SR, FUTABA UR,
    // SANWA SR.
    int left = 0;
    for (QCheckBox* box : {vgchckbxCheckBox2, vgckNB, vgckUR, vgckSSR}) {
        box->setGeometry(left, 8, 120, 26);
        left += 130;
    }
    // Right of the mode boxes: a caption column, then the two lists one above the other.
    constexpr int ListCaptionLeft = 530;
    constexpr int ListLeft = 660;
    lblLostSignal = MakeLabel(vgscn4, "lblLostSignal", "On lost signal:", QRect(ListCaptionLeft, 6, 125, 28));
    vghdcmbtxtbxHudComboTextBox1 = MakeListBox(vgscn4, "vghdcmbtxtbxHudComboTextBox1",
                                               {"  Release", "  Keep Position", "  Go Neutral Position"});
    vghdcmbtxtbxHudComboTextBox1->setGeometry(ListLeft, 6, 230, 28);
    // The soft-start box has no text and starts checked; vglblLabel1 beside it acts as its
    // caption.
    vgchckbxCheckBox1 = MakeCheckBox(vgscn4, "vgchckbxCheckBox1", QString(), true);
    vgchckbxCheckBox1->setGeometry(390, 50, 22, 26);
    vglblLabel1 = MakeLabel(vgscn4, "vglblLabel1", "Soft Start", QRect(416, 50, 100, 26));
    lblSoftStartLevel =
        MakeLabel(vgscn4, "lblSoftStartLevel", "Soft-start level:", QRect(ListCaptionLeft, 48, 125, 28));
    // The level caption starts hidden together with the level list.
    lblSoftStartLevel->hide();
    QStringList levels;
    // The loop adds levels 1 to 10 and the line after it adds level 11, giving eleven items at
    // indices 0 to 10.
    for (int i = 1; i <= 10; ++i)
        levels << QString("  Level %1").arg(i);
    levels << "  Level  11";
    vghdcmbtxtbxSoftst = MakeListBox(vgscn4, "vghdcmbtxtbxSoftst", levels);
    vghdcmbtxtbxSoftst->setGeometry(ListLeft, 48, 140, 28);
    vghdcmbtxtbxSoftst->hide();
    // These captions are separate labels, so they need the follower to look disabled along with
    // their boxes.
    CaptionFollowsBox(overloadCaption, vgchckbxCheckBox5);
    CaptionFollowsBox(vglblLabel1, vgchckbxCheckBox1);

    // Hidden classic controls: they hold the values the captions and the apply operations use.
    rztrAngle = MakeClassicTrackBar(this, "rztrAngle", 1, 255, 19);
    rztrNeutral = MakeClassicTrackBar(this, "rztrNeutral", -127, 127, 0);
    rztrDamping = MakeClassicTrackBar(this, "rztrDamping", 50, 600, 50);
    rztrPWM = MakeClassicTrackBar(this, "rztrPWM", 1, 255, 100);
    rztrSensi = MakeClassicTrackBar(this, "rztrSensi", SensitivityRange.min, SensitivityRange.max, 1);
    rztrPPM = MakeClassicTrackBar(this, "rztrPPM", 0, 2, 0);
    lbl1 = MakeLabel(this, "lbl1", "PPM Range:", QRect());
    ckOLpro = MakeCheckBox(this, "ckOLpro", "Over Load Protection", false);
    ckInv = MakeCheckBox(this, "ckInv", "Inversion", false);
    ckNB = MakeCheckBox(this, "ckNB", "FUTABA SR", false);
    ckNB->setProperty("Tag", 1);
    ckSSR = MakeCheckBox(this, "ckSSR", "SANWA SR", false);
    ckSSR->setProperty("Tag", 5);
    ckSoftStart = MakeCheckBox(this, "ckSoftStart", "Soft Start", false);
    cbbLostPPM = MakeListBox(this, "cbbLostPPM", {"Release", "Keep Position", "Go Neutral Position"});
    lbl7 = MakeLabel(this, "lbl7", "Lose PPM Protection", QRect());
    cxlbl1 = MakeLabel(this, "cxlbl1", "Basic Parameter", QRect());
    // All fifteen classic controls are hidden and unfocusable. They keep only the values that the
    // captions and apply operations read.
    for (QWidget* hidden : std::initializer_list<QWidget*>{rztrAngle, rztrNeutral, rztrDamping, rztrPWM,
                                                           rztrSensi, rztrPPM, lbl1, ckOLpro, ckInv, ckNB,
                                                           ckSSR, ckSoftStart, cbbLostPPM, lbl7, cxlbl1})
        HideForGood(hidden);

    // Identity box, bottom left.
    cxgrpbx2 = new QGroupBox("Servo", this);
    cxgrpbx2->setObjectName("cxgrpbx2");
    // The identity box sits at the same position as the one on the FamilyC page.
    cxgrpbx2->setGeometry(CaptionLeft, 352, 440, 100);
    cxlblServoName = MakeLabel(cxgrpbx2, "cxlblServoName", "Servo :", QRect(14, 22, 410, 22));
    cxlblManuf = MakeLabel(cxgrpbx2, "cxlblManuf", "Production:", QRect(14, 46, 410, 22));
    cxlblFirm = MakeLabel(cxgrpbx2, "cxlblFirm", "Version:", QRect(14, 70, 410, 22));

    // Lowering the picture puts it behind every sibling created after it.
    img4->lower();
}

void MainParamPage::resizeEvent(QResizeEvent* event) {
    // The picture is refitted to the whole page, and its background is redrawn at the new size
    // before the base handler runs.
    img4->setGeometry(rect());
    img4->setPixmap(widgets::artwork::PageBackground(event->size()));
    QWidget::resizeEvent(event);
}

} // namespace servo::params::ui
