// What the window tells a newcomer: editors that take input only while a block of a servo (or a
// file) stands behind them, a status line that names a servo only Read recognises, a tool tip on
// every editor and button, captions for every list, underlined Alt keys, and the demo's marks.

#include "app/DemoMarking.h"
#include "app/StatusLine.h"
#include "support/AppRig.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace servo::testing {
namespace {

class WindowClarityTest : public ::testing::Test {
protected:
    // After every event the window runs UpdateStatus; the rig drives the session directly.
    void AfterEvent() { form.UpdateStatus(); }

    void Identify(ServoFamily family) {
        rig.PlugServo(family);
        for (int i = 0; i < 2 && !form.Session().Link().ServoPresent; ++i)
            rig.Tick();
        AfterEvent();
    }

    // What the user can change on each page, as one flag per page; false only when every
    // editor of the page is disabled.
    struct Open {
        bool main;
        bool familyC;
        friend bool operator==(Open, Open) = default;
    };
    Open EditorsOpen() const {
        const auto& m = *form.cxtbsht1;
        const auto& c = *form.cxtbsht4;
        const std::initializer_list<const QWidget*> mainEditors = {
            m.vgtrckbrAngle,   m.vgtrckbrNeutral,   m.vgtrckbrDamping, m.vgtrckbrPWM,
            m.vgtrckbrSensi,   m.vgchckbxCheckBox2, m.vgckNB,          m.vghdcmbtxtbxHudComboTextBox1,
            form.Form3.tb_min, form.Form3.tb_samp};
        bool anyMain = false;
        bool allMain = true;
        for (const QWidget* w : mainEditors) {
            anyMain |= w->isEnabled();
            allMain &= w->isEnabled();
        }
        EXPECT_EQ(anyMain, allMain) << "the main page's editors open and close together";
        for (const widgets::SpinEdit* level : m.LevelEditors()) {
            if (!anyMain) {
                EXPECT_FALSE(level->isEnabled()) << level->objectName().toStdString();
            }
        }
        const bool familyC = c.rztr3->isEnabled();
        EXPECT_EQ(c.rztr2->isEnabled(), familyC);
        EXPECT_EQ(c.ck1->isEnabled(), familyC);
        EXPECT_EQ((Open{form.Gate().MainOpen(), form.Gate().FamilyCOpen()}), (Open{anyMain, familyC}));
        return {anyMain, familyC};
    }

    AppRig rig;
    app::TForm1& form = rig.form;
};

struct FamilyCase {
    ServoFamily family;
    bool main;    // the main page's editors open once the servo is identified and read
    bool familyC; // the FamilyC page's
};

class EditorsPerFamily : public WindowClarityTest, public ::testing::WithParamInterface<FamilyCase> {};

// Closed with nothing behind them; open on the page of the block shown (poll, then Read); closed
// again when the servo goes and, after another Read, when the adapter goes.
TEST_P(EditorsPerFamily, TakeInputOnlyWhileABlockIsBehindThem) {
    const FamilyCase c = GetParam();
    EXPECT_EQ(EditorsOpen(), (Open{false, false})) << "nothing shown at start";
    rig.PlugAdapter();
    AfterEvent();
    EXPECT_EQ(EditorsOpen(), (Open{false, false})) << "an adapter without a servo";

    Identify(c.family);
    form.vgcrnrbtnCornerButton1->click(); // Read
    EXPECT_EQ(EditorsOpen(), (Open{c.main, c.familyC})) << FamilyName(c.family);

    rig.adapter.RemovePeer(rig.servo.get());
    rig.Tick();
    rig.Tick();
    AfterEvent();
    EXPECT_EQ(EditorsOpen(), (Open{false, false})) << "the servo has gone";

    rig.adapter.AddPeer(rig.servo.get());
    rig.RestartPoll();
    for (int i = 0; i < 2 && !form.Session().Link().ServoPresent; ++i)
        rig.Tick();
    form.vgcrnrbtnCornerButton1->click();
    EXPECT_EQ(EditorsOpen(), (Open{c.main, c.familyC})) << "shown again";
    rig.UnplugAdapter();
    AfterEvent();
    EXPECT_EQ(EditorsOpen(), (Open{false, false})) << "the adapter has gone";
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, EditorsPerFamily,
                         ::testing::Values(FamilyCase{ServoFamily::FamilyA, true, false},
                                           FamilyCase{ServoFamily::FamilyB, true, false},
                                           FamilyCase{ServoFamily::FamilyC, false, true},
                                           FamilyCase{ServoFamily::FamilyD, true, false},
                                           FamilyCase{ServoFamily::FamilyE, false, false}),
                         [](const auto& info) { return std::string(FamilyName(info.param.family)); });

// A service keyword that chooses a family shows its block without a servo: its editors open.
// Read of a FamilyE servo then closes them: they hold nothing of that servo.
TEST_F(WindowClarityTest, AKeywordOpensTheEditorsAndAFamilyEReadClosesThem) {
    form.vghdmHudMemo1->appendPlainText("kv614");
    rig.platform.shift = true;
    form.vgcrnrbtnCornerButton4->click(); // Save with Shift: the keyword
    rig.platform.shift = false;
    EXPECT_EQ(EditorsOpen(), (Open{true, false}));

    rig.PlugAdapter();
    rig.PlugServo(ServoFamily::FamilyE);
    rig.Tick();
    AfterEvent();
    form.vgcrnrbtnCornerButton1->click();
    EXPECT_EQ(EditorsOpen(), (Open{false, false}));
}

// The poll does not identify a FamilyE servo; after Read the status line names it until the
// adapter goes.
TEST_F(WindowClarityTest, TheStatusLineNamesTheFamilyEServoThatReadFound) {
    rig.PlugAdapter();
    rig.PlugServo(ServoFamily::FamilyE);
    rig.Tick();
    AfterEvent();
    const QString waiting = "Adapter ready, no servo identified: plug one in, or press Read.";
    EXPECT_EQ(form.lblStatus->text(), waiting);
    form.vgcrnrbtnCornerButton1->click();
    const QString named = "Servo identified by Read: FamilyE, which has no parameters to edit here.";
    EXPECT_EQ(form.lblStatus->text(), named);
    rig.RestartPoll();
    rig.Tick();
    AfterEvent();
    EXPECT_EQ(form.lblStatus->text(), named) << "the poll's answer does not undo it";
    rig.UnplugAdapter();
    AfterEvent();
    EXPECT_EQ(form.lblStatus->text(), "No adapter: plug the USB programming adapter in.");
}

TEST(StatusTextMarks, ReadsFamilyAndTheDemosSimulation) {
    using app::LinkStatusFacts;
    EXPECT_EQ(app::StatusText({.adapterReady = true, .recognisedByRead = ServoFamily::FamilyE}),
              "Servo identified by Read: FamilyE, which has no parameters to edit here.");
    EXPECT_EQ(app::StatusText({.adapterReady = true,
                               .servoPresent = true,
                               .family = ServoFamily::FamilyA,
                               .servoName = "SV-A100",
                               .recognisedByRead = ServoFamily::FamilyE}),
              "Servo identified: FamilyA, SV-A100.")
        << "the poll's servo comes first";
    EXPECT_EQ(app::StatusText({.recognisedByRead = ServoFamily::FamilyE}),
              "No adapter: plug the USB programming adapter in.");
    EXPECT_EQ(app::StatusText({.simulated = true}),
              "Demo, simulated adapter. No adapter: plug the USB programming adapter in.");
}

// Every control a user can reach, on the window and the power dialog, tells what it does.
TEST_F(WindowClarityTest, EveryEditorAndButtonHasAToolTip) {
    std::vector<QWidget*> controls;
    for (QWidget* root : std::initializer_list<QWidget*>{&form, &form.Form3})
        for (QWidget* w : root->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                                 qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
            const bool hiddenForGood = (w->isHidden() && w->focusPolicy() == Qt::NoFocus) ||
                                       qobject_cast<QTabBar*>(w->parent()); // the strips never shown
            if (control && !hiddenForGood && !w->objectName().isEmpty())
                controls.push_back(w);
        }
    EXPECT_GE(controls.size(), 30u);
    for (QWidget* w : controls)
        EXPECT_FALSE(w->toolTip().isEmpty()) << w->objectName().toStdString();

    // Where a button can be disabled, its tip says when.
    EXPECT_TRUE(form.vgcrnrbtnCornerButton5->toolTip().contains("Disabled for a FamilyD servo"));
    EXPECT_TRUE(form.vgcrnrbtnCornerButton9->toolTip().contains("Disabled once"));
    // The ranges come from the settings table.
    EXPECT_TRUE(form.cxtbsht1->vgtrckbrDamping->toolTip().contains(
        "FamilyA 50 to 600; FamilyB 1 to 255; FamilyD 5 to 100"))
        << form.cxtbsht1->vgtrckbrDamping->toolTip().toStdString();
    EXPECT_TRUE(form.cxtbsht4->rztr2->toolTip().contains("0.0 to 25.5 s"));
}

// The lists and FamilyD's soft-start box have captions of their own.
TEST_F(WindowClarityTest, EveryListAndBoxHasACaption) {
    auto& m = *form.cxtbsht1;
    EXPECT_EQ(m.lblLostSignal->buddy(), m.vghdcmbtxtbxHudComboTextBox1);
    EXPECT_EQ(m.lblLostSignal->text(), "On lost signal:");
    EXPECT_EQ(m.lblSoftStartLevel->buddy(), m.vghdcmbtxtbxSoftst);
    EXPECT_EQ(m.lblLevelTime->text(), "seconds");
    EXPECT_EQ(m.lblLevelPower->text(), "% of full power");
    rig.PlugAdapter();
    for (ServoFamily family : {ServoFamily::FamilyA, ServoFamily::FamilyD}) {
        Identify(family);
        const bool levels = family == ServoFamily::FamilyA;
        EXPECT_TRUE(m.vglblLabel1->isVisibleTo(&m)) << FamilyName(family) << ": the soft-start box's caption";
        EXPECT_EQ(m.lblSoftStartLevel->isVisibleTo(&m), levels) << FamilyName(family);
        EXPECT_EQ(m.vghdcmbtxtbxSoftst->isVisibleTo(&m), levels) << FamilyName(family);
        EXPECT_TRUE(m.lblLostSignal->isVisibleTo(&m));
        rig.adapter.RemovePeer(rig.servo.get());
        rig.Tick();
        rig.Tick();
    }
}

// The captions underline their Alt keys, and Alt+R still reads.
TEST_F(WindowClarityTest, TheAltKeysAreUnderlinedAndWork) {
    const char* const captions[] = {"&Read", "&Write", "&Open", "&Save", "&UPF", "&Default", "E&xit"};
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        QPushButton* button = form.CommandButtons()[i];
        EXPECT_EQ(button->text(), captions[i]);
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), button->shortcut()) << captions[i];
    }

    rig.PlugAdapter();
    rig.PlugServo(ServoFamily::FamilyA);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.vghdmHudMemo1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QTest::qWait(250); // the button shows pressed for a moment, then clicks
    EXPECT_EQ(form.cxtbsht1->cxlblServoName->text(), "Servo Name: SV-A100") << "Alt+R read the servo";
    EXPECT_EQ(EditorsOpen(), (Open{true, false}));
    form.hide();
}

// The demo's window says that it is one, and its button plugs the simulated adapter in and out.
TEST_F(WindowClarityTest, TheDemoIsMarkedAndPlugsItsAdapter) {
    const QString toolTitle = form.windowTitle();
    QPushButton* plug = app::MarkAsDemo(form, rig.adapter);
    EXPECT_EQ(form.windowTitle(), app::DemoWindowTitle);
    EXPECT_NE(form.windowTitle(), toolTitle);
    EXPECT_TRUE(form.lblStatus->text().startsWith("Demo, simulated adapter. "))
        << form.lblStatus->text().toStdString();
    EXPECT_EQ(plug->text(), "&Plug in the simulated adapter");
    EXPECT_EQ(plug->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));

    plug->click();
    EXPECT_TRUE(rig.adapter.Plugged());
    form.Session().WatchDevices(); // the window's device watch
    AfterEvent();
    EXPECT_TRUE(form.Session().Link().AdapterReady);
    EXPECT_EQ(form.lblStatus->text(),
              "Demo, simulated adapter. Adapter ready, no servo identified: plug one in, or press Read.");
    EXPECT_EQ(plug->text(), "Un&plug the simulated adapter");
    plug->click();
    EXPECT_FALSE(rig.adapter.Plugged());
}

} // namespace
} // namespace servo::testing
