// The editors of the main page and the FamilyC page: travels, family views, the overload box,
// captions, range limits and the command buttons each family enables.

#include "params/EditorFixture.h"

#include <gmock/gmock.h>

namespace servo::params::test {
namespace {

using ::testing::ElementsAre;

// Collects every item text in order, so a whole item list can be compared in one EXPECT_EQ.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// In FamilyB, byte 9 holds the left travel and byte 8 the right travel. The left bar and its
// companion rztrAngle mirror each other, while the right bar is independent; each bar writes its
// own caption, lbl2 or lbl11.
TEST_F(EditorTest, FamilyBHasTwoIndependentTravelsEveryOtherFamilyOne) {
    BlockB b = TypicalBlockB();
    b[9] = 100; // left
    b[8] = 200; // right
    Show(b);
    EXPECT_EQ(page.vgtrckbrAngle->value(), 100);
    EXPECT_EQ(page.rztrAngle->value(), 100);
    EXPECT_EQ(page.vgtrckbrTrackBar2->value(), 200);
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 100");
    EXPECT_EQ(page.lbl11->text(), "Travel Range R: 200");

    // Moving either bar leaves the other where it was, because FamilyB's two travels are
    // independent.
    page.vgtrckbrAngle->setValue(150);
    EXPECT_EQ(page.vgtrckbrTrackBar2->value(), 200);
    page.vgtrckbrTrackBar2->setValue(60);
    EXPECT_EQ(page.vgtrckbrAngle->value(), 150);
    EXPECT_EQ(page.rztrAngle->value(), 150);
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 150");
    EXPECT_EQ(page.lbl11->text(), "Travel Range R: 60");
    // Applied writes the controls into a copy of b. Bytes 9 and 8 must carry the two travels
    // exactly as they were set.
    auto written = Applied(b);
    EXPECT_EQ(written[9], 150);
    EXPECT_EQ(written[8], 60);

    // The same bars for FamilyA: one travel on both. The right bar left over from FamilyB
    // takes the FamilyA travel even when the left bar already shows it.
    BlockA a = TypicalBlockA();
    // FamilyA has one travel, in byte 4. The left bar was already 150 from FamilyB, so no change
    // of the left bar can carry the value across; the right bar must still move from 60 to 150.
    a[4] = 150;
    Show(a);
    EXPECT_EQ(page.vgtrckbrTrackBar2->value(), 150);
    EXPECT_EQ(page.lbl11->text(), "Travel Range R: 150");
    // In FamilyA either bar drives the other bar, the companion and both captions. A Write puts
    // the same travel into bytes 4 and 5.
    page.vgtrckbrTrackBar2->setValue(77);
    EXPECT_EQ(page.vgtrckbrAngle->value(), 77);
    EXPECT_EQ(page.rztrAngle->value(), 77);
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 77");
    page.vgtrckbrAngle->setValue(88);
    EXPECT_EQ(page.vgtrckbrTrackBar2->value(), 88);
    EXPECT_EQ(page.lbl11->text(), "Travel Range R: 88");
    EXPECT_EQ(Applied(a)[4], 88);
    EXPECT_EQ(Applied(a)[5], 88);
}

// Setting 0x60 in byte 37 makes FamilyA show the lost-signal combo on its third item. FamilyD
// offers only two items, so switching families rebuilds the list and the selection.
TEST_F(EditorTest, FamilyDAfterFamilyAAndBackSwitchesTheViews) {
    BlockA a = TypicalBlockA();
    a[37] |= 0x60; // go neutral on lost signal
    a[7] = 5;
    Show(a);
    EXPECT_EQ(page.vghdcmbtxtbxHudComboTextBox1->currentIndex(), 2);

    BlockD d = TypicalBlockD();
    d[10] = 255;  // soft start off
    d[20] = 0x30; // FUTABA SR, keep position
    Show(d);
    EXPECT_EQ(Items(page.vghdcmbtxtbxHudComboTextBox1), (QStringList{"  Release", "  Keep Position"}));
    EXPECT_EQ(page.vghdcmbtxtbxHudComboTextBox1->currentIndex(), 1);
    // The FamilyD view hides the soft-start level combo, its level label, vgckSSR and vgckUR. The
    // on/off check box appears and is enabled instead. With byte 10 at 255 it is unchecked, and so
    // is the hidden ckSoftStart.
    EXPECT_TRUE(page.vghdcmbtxtbxSoftst->isHidden());
    EXPECT_FALSE(page.vglblLabel1->isHidden()) << "the soft-start box keeps its caption";
    EXPECT_TRUE(page.lblSoftStartLevel->isHidden());
    EXPECT_TRUE(page.vgckSSR->isHidden());
    EXPECT_TRUE(page.vgckUR->isHidden());
    EXPECT_FALSE(page.vgchckbxCheckBox1->isHidden());
    EXPECT_TRUE(page.vgchckbxCheckBox1->isEnabled());
    EXPECT_FALSE(page.vgchckbxCheckBox1->isChecked());
    EXPECT_FALSE(page.ckSoftStart->isChecked());
    EXPECT_TRUE(page.vgckNB->isEnabled());
    EXPECT_TRUE(page.vgckNB->isChecked());
    EXPECT_FALSE(page.vgtrckbrTrackBar2->isHidden());
    EXPECT_FALSE(page.lbl11->isHidden());
    // FamilyD narrows the ranges: neutral to ±14, damping to 5–100, travel to 130 and up, PWM to 1
    // and up, and level time to 19.6 s. The FamilyA checks further down restore -25, 600, 25 and
    // 25.5 s.
    EXPECT_EQ(page.vgtrckbrNeutral->minimum(), -14);
    EXPECT_EQ(page.rztrNeutral->maximum(), 14);
    EXPECT_EQ(page.rztrDamping->minimum(), 5);
    EXPECT_EQ(page.vgtrckbrDamping->maximum(), 100);
    EXPECT_EQ(page.vgtrckbrTrackBar2->minimum(), 130);
    EXPECT_EQ(page.rztrAngle->minimum(), 130);
    EXPECT_EQ(page.vgtrckbrPWM->minimum(), 1);
    EXPECT_EQ(page.edtL2Time->maximum(), 19.6);

    // The soft-start box is the user's now; the hidden box follows and a Write stores it.
    page.vgchckbxCheckBox1->click();
    // Clicking the visible box also checks the hidden ckSoftStart. A Write then stores 10 in byte
    // 10, the value FamilyD uses for soft start on.
    EXPECT_TRUE(page.ckSoftStart->isChecked());
    EXPECT_EQ(Applied(d)[10], 10);

    // Back in FamilyA, the third lost-signal item returns and stays selected. Byte 7 = 5 selects
    // index 4 of the soft-start combo. The check box shows checked but is disabled there.
    Show(a);
    EXPECT_EQ(Items(page.vghdcmbtxtbxHudComboTextBox1),
              (QStringList{"  Release", "  Keep Position", "Go Neutral Position"}));
    EXPECT_EQ(page.vghdcmbtxtbxHudComboTextBox1->currentIndex(), 2);
    EXPECT_FALSE(page.vghdcmbtxtbxSoftst->isHidden());
    EXPECT_TRUE(page.vghdcmbtxtbxSoftst->isEnabled());
    EXPECT_EQ(page.vghdcmbtxtbxSoftst->currentIndex(), 4);
    EXPECT_FALSE(page.vglblLabel1->isHidden());
    EXPECT_FALSE(page.lblSoftStartLevel->isHidden());
    EXPECT_FALSE(page.vgckSSR->isHidden());
    EXPECT_FALSE(page.vgckUR->isHidden());
    EXPECT_TRUE(page.vgchckbxCheckBox1->isChecked());
    EXPECT_FALSE(page.vgchckbxCheckBox1->isEnabled());
    EXPECT_TRUE(page.ckSoftStart->isChecked());
    EXPECT_FALSE(page.vgckNB->isChecked());
    EXPECT_EQ(page.vgtrckbrNeutral->minimum(), -25);
    EXPECT_EQ(page.rztrDamping->maximum(), 600);
    EXPECT_EQ(page.vgtrckbrPWM->minimum(), 25);
    EXPECT_EQ(page.edtL2Time->maximum(), 25.5);
    // An empty diff means the FamilyD detour left nothing behind that changes a FamilyA block on
    // Write.
    EXPECT_EQ(ByteDiff(a, Applied(a)), "");
}

// Clearing the visible overload box unchecks ckOLpro and disables every level editor, but the
// values they show are kept.
TEST_F(EditorTest, TheFamilyAOverloadBoxKeepsTheLevelValuesWhileCleared) {
    Show(TypicalBlockA()); // protection on
    auto editors = page.LevelEditors();
    std::vector<double> shown;
    for (auto* e : editors) {
        EXPECT_TRUE(e->isEnabled());
        shown.push_back(e->value());
    }
    EXPECT_EQ(page.edtL1PWM->text(), "60.0 %"); // 153 counts
    // Count 15 is 15 × 0.102 s = 1.530 s, which has the one-decimal text "1.5".
    EXPECT_EQ(page.edtL1Time->text(), "1.5 S"); // 15 x 0.102 s

    page.vgchckbxCheckBox5->click();
    EXPECT_FALSE(page.ckOLpro->isChecked());
    for (std::size_t i = 0; i < editors.size(); ++i) {
        EXPECT_FALSE(editors[i]->isEnabled());
        EXPECT_EQ(editors[i]->value(), shown[i]);
    }
    // Protection off: bit 7 cleared, the level bytes written back as they were.
    BlockA different = TypicalBlockA();
    different[53] = 9;
    different[58] = 1;
    // The target block differs from the shown block in bytes 53 and 58. That lets the test tell
    // whether the disabled editors' values reach the block; they must not.
    auto written = Applied(different);
    EXPECT_EQ(written[37] & 0x80, 0);
    EXPECT_EQ(written[53], 9);
    EXPECT_EQ(written[58], 1);

    // Ticking the box again re-enables the same values. Applying over the typical block then
    // changes no byte.
    page.vgchckbxCheckBox5->click();
    EXPECT_TRUE(page.ckOLpro->isChecked());
    for (std::size_t i = 0; i < editors.size(); ++i) {
        EXPECT_TRUE(editors[i]->isEnabled());
        EXPECT_EQ(editors[i]->value(), shown[i]);
    }
    EXPECT_EQ(ByteDiff(TypicalBlockA(), Applied(TypicalBlockA())), "");
}

// A FamilyB block leaves the overload box checked but disables both boxes. A following FamilyA
// block with bit 7 clear shows the box unchecked and enabled. The disabled level editors keep
// FamilyB's values instead of taking byte 53 = 1.
TEST_F(EditorTest, AFamilyABlockWithoutProtectionLeavesTheLevelEditorsAsTheyWere) {
    BlockB b = TypicalBlockB();
    Show(b);
    std::vector<double> fromB;
    for (auto* e : page.LevelEditors())
        fromB.push_back(e->value());
    EXPECT_TRUE(page.vgchckbxCheckBox5->isChecked());
    EXPECT_FALSE(page.vgchckbxCheckBox5->isEnabled());
    EXPECT_FALSE(page.ckOLpro->isEnabled());

    BlockA a = TypicalBlockA();
    a[37] &= ~0x80;
    a[53] = 1;
    Show(a);
    EXPECT_FALSE(page.vgchckbxCheckBox5->isChecked());
    EXPECT_TRUE(page.vgchckbxCheckBox5->isEnabled());
    EXPECT_FALSE(page.ckOLpro->isChecked());
    auto editors = page.LevelEditors();
    for (std::size_t i = 0; i < editors.size(); ++i) {
        EXPECT_FALSE(editors[i]->isEnabled());
        EXPECT_EQ(editors[i]->value(), fromB[i]);
    }
}

// The hidden ckOLpro stands for the same value as the visible box.
TEST_F(EditorTest, TheHiddenOverloadBoxActsAsTheVisibleOne) {
    Show(TypicalBlockA());
    // setChecked on the hidden box has the same effect as a user click on the visible one: the
    // visible box follows and the level editors are enabled or disabled with it.
    page.ckOLpro->setChecked(false);
    EXPECT_FALSE(page.vgchckbxCheckBox5->isChecked());
    EXPECT_FALSE(page.edtL3PWM->isEnabled());
    page.ckOLpro->setChecked(true);
    EXPECT_TRUE(page.vgchckbxCheckBox5->isChecked());
    EXPECT_TRUE(page.edtL3PWM->isEnabled());
}

TEST_F(EditorTest, ANeutralOutsideTheRangeIsShownAtItsEndAndStoredSo) {
    BlockA a = TypicalBlockA();
    // The neutral is the byte minus 128, so 200 means 72. That is clamped to the range end 25 and
    // stored as 153; the table below likewise gives 103 for -25.
    a[6] = 200; // offset 72
    Show(a);
    EXPECT_EQ(page.vgtrckbrNeutral->value(), 25);
    EXPECT_EQ(page.rztrNeutral->value(), 25);
    EXPECT_EQ(page.lbl6->text(), "Servo Neutral: 25");
    EXPECT_EQ(Applied(a)[6], 153);
}

struct CaptionCase {
    const char* name;
    std::size_t offset; // FamilyA byte
    std::uint8_t value;
    // A pointer to member lets one table name a different caption label per case. It is
    // dereferenced with page.*caption.
    QLabel* ui::MainParamPage::*caption;
    const char* text;
};

// PWM is in 255ths: 25 shows 9.8 % and 128 shows 50.2 %. Sensitivity comes from the high nibble,
// with codes 0 to 1 showing Ultra High and 9 showing Low. Byte 11 is the low byte of the
// big-endian damping at byte 10, so 0x01 there gives 0x0101 = 257.
TEST_F(EditorTest, CaptionsShowTheValuesInTheirTexts) {
    const CaptionCase cases[] = {
        {"PWM 255", 18, 255, &ui::MainParamPage::lbl3, "PWM Power: 100.0 %"},
        {"PWM 25", 18, 25, &ui::MainParamPage::lbl3, "PWM Power: 9.8 %"},
        {"PWM 128", 18, 128, &ui::MainParamPage::lbl3, "PWM Power: 50.2 %"},
        {"sensitivity 0x0F", 12, 0x0F, &ui::MainParamPage::lbl5, "Sensitivity: Ultra High"},
        {"sensitivity 0x20", 12, 0x20, &ui::MainParamPage::lbl5, "Sensitivity: High"},
        {"sensitivity 0x30", 12, 0x30, &ui::MainParamPage::lbl5, "Sensitivity: Medium"},
        {"sensitivity 0x90", 12, 0x90, &ui::MainParamPage::lbl5, "Sensitivity: Low"},
        {"neutral -25", 6, 103, &ui::MainParamPage::lbl6, "Servo Neutral: -25"},
        {"travel 7", 4, 7, &ui::MainParamPage::lbl2, "Travel Range L: 7"},
        {"travel 7 right", 4, 7, &ui::MainParamPage::lbl11, "Travel Range R: 7"},
        {"damping 0x01 low byte", 11, 0x01, &ui::MainParamPage::lbl4, "Damping Factor: 257"},
    };
    for (const CaptionCase& c : cases) {
        BlockA a = TypicalBlockA();
        a[c.offset] = c.value;
        Show(a);
        EXPECT_EQ((page.*c.caption)->text(), c.text) << c.name;
    }
    // The user moving a visible bar rewrites the caption through the hidden bar.
    page.vgtrckbrPWM->setValue(25);
    EXPECT_EQ(page.rztrPWM->value(), 25);
    EXPECT_EQ(page.lbl3->text(), "PWM Power: 9.8 %");
    page.vgtrckbrSensi->setValue(2);
    EXPECT_EQ(page.lbl5->text(), "Sensitivity: Medium");
    page.vgtrckbrDamping->setValue(450);
    EXPECT_EQ(page.lbl4->text(), "Damping Factor: 450");
}

// The FamilyC page uses byte 18 for PWM, byte 54 for the protection time in tenths (64 → 6.4 s,
// 255 → 25.5 s) and byte 37 for its check box. Every other byte is filled with 0x5A.
TEST_F(EditorTest, TheFamilyCPageShowsItsThreeFieldsAndStoresThem) {
    BlockC c = FilledBlock<FamilyCBlockSize>(0x5A);
    c[18] = 255;
    c[54] = 64; // the starting position of rztr2: no change, the caption is written all the same
    c[37] = 0x02;
    ShowC(c);
    EXPECT_EQ(pageC.lbl13->text(), "PWM Power: 100.0 %");
    EXPECT_EQ(pageC.lbl12->text(), "ProPTL: 6.4 s");
    EXPECT_TRUE(pageC.ck1->isChecked());

    c[18] = 25;
    c[54] = 255;
    ShowC(c);
    EXPECT_EQ(pageC.lbl13->text(), "PWM Power: 9.8 %");
    EXPECT_EQ(pageC.lbl12->text(), "ProPTL: 25.5 s");

    pageC.ck1->click();
    // Setting the companion bars directly is enough to reach the block, as bytes 18 and 54 show.
    // Moving to 0 also rewrites the caption to 0.0 s.
    pageC.rztr3->setValue(2);
    pageC.rztr2->setValue(0);
    auto written = AppliedC(c);
    EXPECT_EQ(written[37], 0x01); // inversion off, companion toggled
    EXPECT_EQ(written[18], 2);
    EXPECT_EQ(written[54], 0);
    EXPECT_EQ(pageC.lbl12->text(), "ProPTL: 0.0 s");
}

struct ButtonCase {
    const char* name;
    ServoFamily family;
    bool updateAllowed;
    bool upf;
};

// From the table, FamilyA and FamilyB enable CornerButton5 only when the link allows updates.
// FamilyD disables it even when allowed, and FamilyC enables it even when not. Every family
// disables CornerButton9.
TEST_F(EditorTest, EachFamilySetsUpfAndDisablesDefault) {
    const ButtonCase cases[] = {
        {"A allowed", ServoFamily::FamilyA, true, true},
        {"A not allowed", ServoFamily::FamilyA, false, false},
        {"B allowed", ServoFamily::FamilyB, true, true},
        {"B not allowed", ServoFamily::FamilyB, false, false},
        {"D allowed", ServoFamily::FamilyD, true, false},
        {"C not allowed", ServoFamily::FamilyC, false, true},
    };
    for (const ButtonCase& c : cases) {
        form.vgcrnrbtnCornerButton9->setEnabled(true);
        // Each button starts in the state opposite to the expected one, so a show that leaves the
        // buttons untouched fails.
        form.vgcrnrbtnCornerButton5->setEnabled(!c.upf);
        form.Session().Link().UpdateAllowed = c.updateAllowed;
        switch (c.family) {
        case ServoFamily::FamilyA:
            Show(TypicalBlockA());
            break;
        case ServoFamily::FamilyB:
            Show(TypicalBlockB());
            break;
        case ServoFamily::FamilyC:
            ShowC(FilledBlock<FamilyCBlockSize>(0));
            break;
        default:
            Show(TypicalBlockD());
            break;
        }
        EXPECT_EQ(form.vgcrnrbtnCornerButton5->isEnabled(), c.upf) << c.name;
        EXPECT_FALSE(form.vgcrnrbtnCornerButton9->isEnabled()) << c.name;
    }
}

// Show and apply go through the editor model's family table: a block shorter than the family's,
// or a family without editors, leaves the controls and the block as they were.
TEST_F(EditorTest, ABlockTheModelRefusesChangesNeitherTheControlsNorTheBlock) {
    // A typical FamilyA block is shown first, so there is a non-empty control state to compare
    // against.
    Show(TypicalBlockA());
    const QStringList before = SnapshotControls(form);
    const struct {
        ServoFamily family;
        std::size_t size;
        BlockOutcome outcome;
    } cases[] = {
        {ServoFamily::FamilyA, FamilyABlockSize - 1, BlockOutcome::BlockTooShort},
        {ServoFamily::FamilyB, FamilyBBlockSize - 1, BlockOutcome::BlockTooShort},
        {ServoFamily::FamilyC, FamilyCBlockSize - 1, BlockOutcome::BlockTooShort},
        {ServoFamily::FamilyD, FamilyDBlockSize - 1, BlockOutcome::BlockTooShort},
        {ServoFamily::FamilyE, FamilyABlockSize, BlockOutcome::NoEditors},
        {ServoFamily::FamilyNone, FamilyABlockSize, BlockOutcome::NoEditors},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FamilyName(c.family));
        // Each block is one byte shorter than its family's size, or has a valid size but belongs
        // to a family without editors. ShowBlock must refuse it with the stated outcome and leave
        // every control unchanged.
        const std::vector<std::uint8_t> shown(c.size, 0x5A);
        EXPECT_EQ(editors.ShowBlock(c.family, shown), c.outcome);
        EXPECT_EQ(SnapshotControls(form), before);
        // ApplyEditors is given an all-zero block, and after the refusal the block must still be
        // all zeros.
        std::vector<std::uint8_t> block(c.size, 0);
        EXPECT_EQ(editors.ApplyEditors(c.family, block), c.outcome);
        EXPECT_EQ(block, std::vector<std::uint8_t>(c.size, 0));
    }
}

TEST_F(EditorTest, FamilyBAndDShowTheirOverloadLevelsEnabledWithTheirTimeUnit) {
    Show(TypicalBlockB());                       // times 19, 65, 130 counts of 0.077 s
    // FamilyB counts 19 and 130 are 1.463 s and 10.010 s. With two decimals they show as "1.46"
    // and "10.01".
    EXPECT_EQ(page.edtL1Time->text(), "1.46 S"); // two decimals: every 0.077 s count its own text
    EXPECT_EQ(page.edtL3Time->text(), "10.01 S");
    EXPECT_EQ(page.edtL1Time->maximum(), 18.0);
    for (auto* e : page.LevelEditors())
        EXPECT_TRUE(e->isEnabled());

    // An edited level reaches the block with the family's unit.
    page.edtL1Time->setValue(18.0);
    page.edtL2PWM->setValue(14.9);
    auto written = Applied(TypicalBlockB());
    EXPECT_EQ(written[15], 233);
    EXPECT_EQ(written[13], 38);

    Show(TypicalBlockD());
    page.edtL3Time->setValue(19.6);
    EXPECT_EQ(Applied(TypicalBlockD())[17], 254);
}

// Read and Write switch families without showing a block when a read fails; a Write for a
// family whose view is not in force must still store values that fit the family's fields.
TEST_F(EditorTest, AnApplyLimitsValuesLeftByAnotherFamilysView) {
    BlockD d = TypicalBlockD();
    // PWM 5 is valid in FamilyD but below FamilyA's minimum of 25. Unclamped, byte 15, which holds
    // PWM minus 20, would wrap below zero.
    d[6] = 5; // PWM 5: FamilyD allows it, FamilyA's set 3 would be 5 - 20
    Show(d);
    page.edtL1Time->setValue(19.6);
    // Setting CurrentFamily directly leaves the FamilyD view in force, as a failed read would. The
    // Write must clamp PWM to 25, which makes byte 15 equal to 5.
    form.Session().Link().CurrentFamily = ServoFamily::FamilyA;
    auto a = Applied(TypicalBlockA());
    EXPECT_EQ(a[18], 25);
    EXPECT_EQ(a[15], 5);

    Show(TypicalBlockA());
    page.edtL1Time->setValue(25.5);
    // FamilyA's 25.5 s is beyond FamilyB's range, so a Write under FamilyB stores that family's
    // top count instead.
    form.Session().Link().CurrentFamily = ServoFamily::FamilyB;
    auto b = Applied(TypicalBlockB());
    EXPECT_EQ(b[15], 233) << "25.5 s is 331 counts of 0.077 s; FamilyB stores at most 18 s";
}

} // namespace
} // namespace servo::params::test
