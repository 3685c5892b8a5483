// The power settings dialog (Form3): its form, and MinPower and SysAmp between blocks and the
// editors.

#include "params/EditorFixture.h"

namespace servo::params::test {
namespace {

// Checks the dialog as constructed, before any block is shown: hidden, frameless, 536 by 269, with
// each slider at its minimum. Tracking makes valueChanged fire while a slider is dragged, so the
// labels follow the drag.
TEST_F(EditorTest, TheDialogIsABorderlessHiddenWindowWithItsTwoSliders) {
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.size(), QSize(536, 269));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tb_min->minimum(), 1);
    EXPECT_EQ(dialog.tb_min->maximum(), 255);
    EXPECT_EQ(dialog.tb_min->value(), 1);
    EXPECT_EQ(dialog.tb_samp->minimum(), 6);
    EXPECT_EQ(dialog.tb_samp->maximum(), 255);
    EXPECT_EQ(dialog.tb_samp->value(), 6);
    EXPECT_TRUE(dialog.tb_min->hasTracking());
    EXPECT_TRUE(dialog.tb_samp->hasTracking());
    EXPECT_EQ(dialog.vglblLabel1->text(), "MinPower:");
    EXPECT_EQ(dialog.vglblLabel2->text(), "SysAmp:");
    EXPECT_EQ(dialog.vgcrnrbtnCornerButton1->text(), "OK");
    // MinPower above SysAmp, each label left of its slider, OK below both.
    EXPECT_LT(dialog.tb_min->y(), dialog.tb_samp->y());
    EXPECT_LT(dialog.vglblLabel1->x(), dialog.tb_min->x());
    EXPECT_LT(dialog.vglblLabel2->x(), dialog.tb_samp->x());
    EXPECT_GT(dialog.vgcrnrbtnCornerButton1->y(), dialog.tb_samp->y());
}

// FamilyA shows MinPower from set 1 (byte 21), here 50. Pressing OK only hides the dialog; the
// value reaches the block at the next Write. It is spread as 20 + 8 = 28, 20, 20 - 4 = 16 and 20 -
// 8 = 12.
TEST_F(EditorTest, MinPower20ReachesTheFourFamilyAPowerSetsAtTheNextWriteOnly) {
    BlockA a = TypicalBlockA();
    a[20] = 58;
    a[21] = 50;
    a[22] = 46;
    a[23] = 42;
    Show(a);
    EXPECT_EQ(dialog.tb_min->value(), 50);
    dialog.show();
    dialog.tb_min->setValue(20);
    EXPECT_EQ(dialog.vglblLabel1->text(), "MinPower:  20");
    dialog.vgcrnrbtnCornerButton1->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tb_min->value(), 20);
    EXPECT_EQ(dialog.vglblLabel1->text(), "MinPower:  20");

    auto written = Applied(a);
    EXPECT_EQ(written[20], 28);
    EXPECT_EQ(written[21], 20);
    EXPECT_EQ(written[22], 16);
    EXPECT_EQ(written[23], 12);

    // SysAmp goes into every power set's big-endian amplitude field.
    dialog.tb_samp->setValue(77);
    EXPECT_EQ(dialog.vglblLabel2->text(), "SysAmp:  77");
    written = Applied(a);
    for (const PowerSetLayout& set : FamilyAPowerSets)
        EXPECT_EQ(Be16(written, set.amplitude), 77);
}

TEST_F(EditorTest, AFamilyBSysAmpBelowTheRangeIsShownAsSixAndStoredSo) {
    BlockB b = TypicalBlockB();
    // Byte 0 holds SysAmp. 3 is below the slider's minimum of 6, so it is shown as 6 and a Write
    // stores 6. MinPower comes from byte 7, and its label updates with the show.
    b[0] = 3;
    Show(b);
    EXPECT_EQ(dialog.tb_samp->value(), 6);
    EXPECT_EQ(Applied(b)[0], 6);
    EXPECT_EQ(dialog.tb_min->value(), 30);
    EXPECT_EQ(dialog.vglblLabel1->text(), "MinPower:  30");
    EXPECT_EQ(Applied(b)[7], 30);
}

TEST_F(EditorTest, AFamilyAMinPowerOfZeroIsShownAsOneAndStoredAs9_1_1_1) {
    Show(TypicalBlockA()); // MinPower 20 first, so the label changes with the next show
    BlockA a = TypicalBlockA();
    a[21] = 0; // set 1, where MinPower is shown from
    // MinPower 0 is raised to the slider minimum 1. The spread gives 1 + 8 = 9, and the two lower
    // sets floor at 1 instead of going to -3 and -7.
    Show(a);
    EXPECT_EQ(dialog.tb_min->value(), 1);
    EXPECT_EQ(dialog.vglblLabel1->text(), "MinPower:  1");
    auto written = Applied(a);
    EXPECT_EQ(written[20], 9);
    EXPECT_EQ(written[21], 1);
    EXPECT_EQ(written[22], 1);
    EXPECT_EQ(written[23], 1);
}

TEST_F(EditorTest, FamilyDTakesItsDialogValuesFromBytes0And7) {
    // FamilyD reads SysAmp from byte 0 and MinPower from byte 7. 255 lies within the MinPower
    // slider's range, so it is shown unchanged.
    BlockD d = TypicalBlockD();
    d[0] = 200;
    d[7] = 255;
    Show(d);
    EXPECT_EQ(dialog.tb_samp->value(), 200);
    EXPECT_EQ(dialog.tb_min->value(), 255);
    dialog.tb_min->setValue(3);
    auto written = Applied(d);
    EXPECT_EQ(written[0], 200);
    EXPECT_EQ(written[7], 3);
}

TEST_F(EditorTest, AFamilyCShowLeavesTheSlidersAlone) {
    Show(TypicalBlockB());
    dialog.tb_min->setValue(33);
    dialog.tb_samp->setValue(44);
    // A FamilyC block carries no dialog fields. The values set by hand, and the MinPower label
    // they produced, must survive the show.
    ShowC(FilledBlock<FamilyCBlockSize>(0));
    EXPECT_EQ(dialog.tb_min->value(), 33);
    EXPECT_EQ(dialog.tb_samp->value(), 44);
    EXPECT_EQ(dialog.vglblLabel1->text(), "MinPower:  33");
}

} // namespace
} // namespace servo::params::test
