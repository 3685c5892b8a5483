// The signal-mode boxes: their handlers, the travel scaling, the debug traces, and the states a
// show leaves whatever mode the previous servo was in.

#include "params/EditorFixture.h"
#include "params/RoundTripExpectations.h"

#include <gmock/gmock.h>

namespace servo::params::test {
namespace {

using ::testing::ElementsAre;

// The travel on the three travel controls and both captions.
struct Travel {
    int left;
    int right;
};

class SignalModeTest : public EditorTest {
protected:
    void ExpectTravel(Travel t, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(page.vgtrckbrAngle->value(), t.left);
        EXPECT_EQ(page.rztrAngle->value(), t.left);
        EXPECT_EQ(page.vgtrckbrTrackBar2->value(), t.right);
        EXPECT_EQ(page.lbl2->text(), QString("Travel Range L: %1").arg(t.left));
        EXPECT_EQ(page.lbl11->text(), QString("Travel Range R: %1").arg(t.right));
    }
};

TEST_F(SignalModeTest, FutabaSrHalvesTheFamilyATravelAndClearingItDoublesItAgain) {
    Show(TypicalBlockA()); // travel 200, standard mode, upper limit in class 0
    DebugLines().clear();

    page.vgckNB->click();
    ExpectTravel({100, 100}, "checked");
    EXPECT_FALSE(page.vgckSSR->isEnabled());
    EXPECT_FALSE(page.vgckUR->isEnabled());
    EXPECT_TRUE(page.ckNB->isChecked());
    EXPECT_EQ(page.lbl1->text(), "PPM Range: 450~1050 us");
    EXPECT_THAT(DebugLines(), ElementsAre("ck nb on change"));

    page.vgckNB->click();
    ExpectTravel({200, 200}, "cleared");
    EXPECT_TRUE(page.vgckSSR->isEnabled());
    EXPECT_FALSE(page.vgckUR->isEnabled()) << "FUTABA UR is for FamilyB only";
    EXPECT_FALSE(page.ckNB->isChecked());
    EXPECT_EQ(page.lbl1->text(), "PPM Range: 500~2500 us");
    EXPECT_THAT(rig.VisibleLog().join('\n').toStdString(), ::testing::Not(::testing::HasSubstr("ck nb")));
}

TEST_F(SignalModeTest, SanwaSrScalesTheFamilyATravelTo81AndBackTo200) {
    Show(TypicalBlockA());
    DebugLines().clear();

    page.vgckSSR->click();
    ExpectTravel({81, 81}, "checked"); // 200 x 100/247 = 80.97
    EXPECT_FALSE(page.vgckNB->isEnabled());
    EXPECT_FALSE(page.vgckUR->isEnabled());
    EXPECT_TRUE(page.ckSSR->isChecked());
    EXPECT_EQ(page.lbl1->text(), "PPM Range: 130~470 us");

    // A Write now stores SANWA SR with the shortened travel.
    auto written = Applied(TypicalBlockA());
    EXPECT_EQ(written[4], 81);
    EXPECT_EQ(written[5], 81);
    EXPECT_EQ(written[37] & 0x0C, 0x04);
    EXPECT_EQ(Be16(written, 0), 0x0B3E);
    EXPECT_EQ(Be16(written, 2), 0x031C);

    page.vgckSSR->click();
    ExpectTravel({200, 200}, "cleared"); // 81 x 2.47 = 200.07
    EXPECT_TRUE(page.vgckNB->isEnabled());
    EXPECT_EQ(page.lbl1->text(), "PPM Range: 500~2500 us");
    EXPECT_THAT(DebugLines(), ElementsAre("ck ssr on change", "ck ssr on change"));
}

TEST_F(SignalModeTest, FamilyBModesLeaveBothTravelsAloneAndOnlyFamilyBGetsFutabaUr) {
    Show(TypicalBlockB()); // left 120, right 90, no mode
    EXPECT_TRUE(page.vgckUR->isEnabled());
    DebugLines().clear();

    page.vgckNB->click();
    ExpectTravel({120, 90}, "FUTABA SR on");
    EXPECT_FALSE(page.vgckSSR->isEnabled());
    EXPECT_FALSE(page.vgckUR->isEnabled());
    page.vgckNB->click();
    ExpectTravel({120, 90}, "FUTABA SR off");
    EXPECT_TRUE(page.vgckSSR->isEnabled());
    EXPECT_TRUE(page.vgckUR->isEnabled());

    page.vgckUR->click();
    ExpectTravel({120, 90}, "FUTABA UR on");
    EXPECT_FALSE(page.vgckNB->isEnabled());
    EXPECT_FALSE(page.vgckSSR->isEnabled());
    EXPECT_EQ(page.lbl1->text(), "PPM Range: 130~470 us");
    auto written = Applied(TypicalBlockB());
    EXPECT_EQ(written[18], 0x8F);
    EXPECT_EQ(written[20] & 0x90, 0x80);

    page.vgckUR->click();
    EXPECT_TRUE(page.vgckNB->isEnabled());
    EXPECT_TRUE(page.vgckSSR->isEnabled());
    EXPECT_THAT(DebugLines(),
                ElementsAre("ck nb on change", "ck nb on change", "ck UR on change", "ck UR on change"));
}

// A box checked while another mode is on is cleared again and nothing else happens. The user
// cannot do this (the box is disabled), but a program step can.
TEST_F(SignalModeTest, ABoxCheckedWhileAnotherModeIsOnIsClearedAgain) {
    Show(TypicalBlockA());
    page.vgckSSR->click(); // travel 81
    page.vgckNB->setChecked(true);
    EXPECT_FALSE(page.vgckNB->isChecked());
    EXPECT_FALSE(page.ckNB->isChecked());
    ExpectTravel({81, 81}, "after the refused FUTABA SR");
    EXPECT_EQ(page.lbl1->text(), "PPM Range: 130~470 us");

    page.vgckSSR->click();
    page.vgckNB->click(); // travel 100
    page.vgckSSR->setChecked(true);
    EXPECT_FALSE(page.vgckSSR->isChecked());
    ExpectTravel({100, 100}, "after the refused SANWA SR");
}

// The hidden box stands for the same value: changing it is changing the visible box.
TEST_F(SignalModeTest, TheHiddenBoxesActAsTheirVisibleBoxes) {
    Show(TypicalBlockA());
    page.ckNB->setChecked(true);
    EXPECT_TRUE(page.vgckNB->isChecked());
    ExpectTravel({100, 100}, "hidden FUTABA SR on");
    page.ckNB->setChecked(false);
    EXPECT_FALSE(page.vgckNB->isChecked());
    ExpectTravel({200, 200}, "hidden FUTABA SR off");

    page.ckSSR->setChecked(true);
    EXPECT_TRUE(page.vgckSSR->isChecked());
    ExpectTravel({81, 81}, "hidden SANWA SR on");
}

TEST_F(SignalModeTest, FamilyDFutabaSrChangesNothingButTheBox) {
    Show(TypicalBlockD()); // travel 180
    DebugLines().clear();
    const QString pulseCaption = page.lbl1->text();
    page.vgckNB->click();
    EXPECT_TRUE(page.ckNB->isChecked());
    ExpectTravel({180, 180}, "FamilyD FUTABA SR on");
    EXPECT_EQ(page.lbl1->text(), pulseCaption);
    EXPECT_THAT(DebugLines(), ElementsAre("ck nb on change"));
    EXPECT_EQ(Applied(TypicalBlockD())[20] & 0x10, 0x10);
}

// One servo's mode in one family, and the box states the show must leave for it.
struct ModeCase {
    const char* name;
    ServoFamily family;
    int mode; // FamilyA: 0 standard, 1 FUTABA SR, 2 SANWA SR; FamilyB: 0 none, 1, 2, 3 FUTABA UR;
              // FamilyD: 0 off, 1 FUTABA SR
    // After the show: checked and enabled states of FUTABA SR, SANWA SR, FUTABA UR.
    bool nb, nbEnabled, ssr, ssrEnabled, ur, urEnabled;
    const char* pulseCaption; // lbl1; nullptr: not checked
};

const ModeCase ModeCases[] = {
    {"A standard", ServoFamily::FamilyA, 0, false, true, false, true, false, false, "PPM Range: 500~2500 us"},
    {"A FUTABA SR", ServoFamily::FamilyA, 1, true, true, false, false, false, false,
     "PPM Range: 450~1050 us"},
    {"A SANWA SR", ServoFamily::FamilyA, 2, false, false, true, true, false, false, "PPM Range: 130~470 us"},
    {"B none", ServoFamily::FamilyB, 0, false, true, false, true, false, true, nullptr},
    {"B FUTABA SR", ServoFamily::FamilyB, 1, true, true, false, false, false, false,
     "PPM Range: 450~1050 us"},
    {"B SANWA SR", ServoFamily::FamilyB, 2, false, false, true, true, false, false, "PPM Range: 130~470 us"},
    {"B FUTABA UR", ServoFamily::FamilyB, 3, false, false, false, false, true, true, "PPM Range: 130~470 us"},
    {"D none", ServoFamily::FamilyD, 0, false, true, false, false, false, false, nullptr},
    {"D FUTABA SR", ServoFamily::FamilyD, 1, true, true, false, false, false, false, nullptr},
};

BlockA ModeBlockA(int mode) {
    BlockA b = TypicalBlockA();
    if (mode == 1) {
        b[37] |= 0x08;
        PutBe16(b, 0, 0x191F);
        PutBe16(b, 2, 0x0AC4);
    } else if (mode == 2) {
        b[37] |= 0x04;
        PutBe16(b, 0, 0x0B3E);
        PutBe16(b, 2, 0x031C);
    }
    return b;
}

BlockB ModeBlockB(int mode) {
    BlockB b = TypicalBlockB();
    if (mode == 1)
        b[20] |= 0x10;
    else if (mode == 2 || mode == 3) {
        b[20] |= 0x80;
        b[18] = mode == 2 ? 0xDC : 0x8F;
    }
    return b;
}

BlockD ModeBlockD(int mode) {
    BlockD b = TypicalBlockD();
    if (mode == 1)
        b[20] |= 0x10;
    return b;
}

class ModeSwitchTest : public SignalModeTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    // Shows the case's block; returns the travel it must end with.
    Travel ShowCase(const ModeCase& c) {
        switch (c.family) {
        case ServoFamily::FamilyA:
            Show(ModeBlockA(c.mode));
            return {200, 200};
        case ServoFamily::FamilyB:
            Show(ModeBlockB(c.mode));
            return {120, 90};
        default:
            Show(ModeBlockD(c.mode));
            return {180, 180};
        }
    }

    // The block written after the show, against the block shown: the mode is kept.
    void ExpectModeKeptByApply(const ModeCase& c) {
        switch (c.family) {
        case ServoFamily::FamilyA:
            EXPECT_EQ(ByteDiff(ExpectedAfterRoundTripA(ModeBlockA(c.mode)), Applied(ModeBlockA(c.mode))), "");
            break;
        case ServoFamily::FamilyB:
            EXPECT_EQ(ByteDiff(ExpectedAfterRoundTripB(ModeBlockB(c.mode)), Applied(ModeBlockB(c.mode))), "");
            break;
        default:
            EXPECT_EQ(ByteDiff(ExpectedAfterRoundTripD(ModeBlockD(c.mode)), Applied(ModeBlockD(c.mode))), "");
            break;
        }
    }
};

// Every servo shown right after every other one: the previous servo's mode never survives.
TEST_P(ModeSwitchTest, TheShowEndsInTheListedStatesWhateverCameBefore) {
    const ModeCase& before = ModeCases[std::get<0>(GetParam())];
    const ModeCase& after = ModeCases[std::get<1>(GetParam())];
    SCOPED_TRACE(std::string(after.name) + " after " + before.name);

    ShowCase(before);
    const Travel travel = ShowCase(after);

    EXPECT_EQ(page.vgckNB->isChecked(), after.nb);
    EXPECT_EQ(page.vgckNB->isEnabled(), after.nbEnabled);
    EXPECT_EQ(page.vgckSSR->isChecked(), after.ssr);
    EXPECT_EQ(page.vgckUR->isChecked(), after.ur);
    EXPECT_EQ(page.ckNB->isChecked(), after.nb);
    EXPECT_EQ(page.ckSSR->isChecked(), after.ssr);
    const bool sanwaAndUrShown = after.family != ServoFamily::FamilyD;
    EXPECT_EQ(page.vgckSSR->isHidden(), !sanwaAndUrShown);
    EXPECT_EQ(page.vgckUR->isHidden(), !sanwaAndUrShown);
    if (sanwaAndUrShown) {
        EXPECT_EQ(page.vgckSSR->isEnabled(), after.ssrEnabled);
        EXPECT_EQ(page.vgckUR->isEnabled(), after.urEnabled);
    }
    if (after.pulseCaption) {
        EXPECT_EQ(page.lbl1->text(), after.pulseCaption);
    }
    EXPECT_TRUE(page.lbl1->isHidden());
    ExpectTravel(travel, "travel");
    ExpectModeKeptByApply(after);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    auto clean = [](std::string s) {
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    };
    return clean(ModeCases[std::get<1>(info.param)].name) + "_after_" +
           clean(ModeCases[std::get<0>(info.param)].name);
}

constexpr int ModeCaseCount = static_cast<int>(std::size(ModeCases));
INSTANTIATE_TEST_SUITE_P(AllPairs, ModeSwitchTest,
                         ::testing::Combine(::testing::Range(0, ModeCaseCount),
                                            ::testing::Range(0, ModeCaseCount)),
                         CaseName);

// A show sets the boxes, and their handlers trace as they do for the user; nothing of it reaches
// the message log.
TEST_F(SignalModeTest, ShowsTraceTheBoxChangesToTheDebugChannelOnly) {
    const QStringList logBefore = rig.VisibleLog();
    Show(ModeBlockA(2));
    Show(ModeBlockB(3));
    EXPECT_THAT(DebugLines(), ::testing::Contains("ck ssr on change"));
    EXPECT_THAT(DebugLines(), ::testing::Contains("ck UR on change"));
    EXPECT_EQ(rig.VisibleLog(), logBefore);
    EXPECT_EQ(rig.HiddenLog(), logBefore);
}

} // namespace
} // namespace servo::params::test
