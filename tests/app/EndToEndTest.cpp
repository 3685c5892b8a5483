// The whole program offscreen against the simulated adapter: what a person does with the
// window, from plugging a servo in to writing it, saving, opening and updating it.

#include "cipher/FormatConstants.h"
#include "sim/DemoFirmware.h"
#include "sim/SimBootLoader.h"
#include "support/AppRig.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace servo::testing {
namespace {

using ::testing::ElementsAre;

// Each test gets a fresh rig whose adapter the constructor plugs in, so every test starts with an
// adapter but no servo. The form and its main parameter page are reached through short references.
class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() { rig.PlugAdapter(); }

    // Plugs a servo in and lets the poll find it.
    sim::SimServo& Identify(ServoFamily family) {
        sim::SimServo& servo = rig.PlugServo(family);
        // There are at most two ticks, and the loop stops as soon as the link reports a servo. A
        // servo that is never found is still returned after two polls, with no failure raised
        // here.
        for (int i = 0; i < 2 && !rig.form.Session().Link().ServoPresent; ++i)
            rig.Tick();
        return servo;
    }

    // Byte offsets at which `after` differs from `before`.
    static std::vector<std::size_t> Changed(const std::vector<std::uint8_t>& before,
                                            const std::vector<std::uint8_t>& after) {
        std::vector<std::size_t> offsets;
        // Offsets are compared up to the length of before; at() throws if after is shorter, which
        // fails the test instead of reading past the end.
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != after.at(i))
                offsets.push_back(i);
        return offsets;
    }

    QString LastLine() const { return rig.VisibleLog().back(); }

    AppRig rig;
    // These references are declared after rig, so they bind to a rig that is already built;
    // placing them above rig would bind them before it exists.
    app::TForm1& form = rig.form;
    params::ui::MainParamPage& page = *rig.form.cxtbsht1;
    TempDir dir;
};

TEST_F(EndToEndTest, AFamilyAServoIsIdentifiedShownChangedAndWritten) {
    sim::SimServo& servo = Identify(ServoFamily::FamilyA);
    EXPECT_EQ(LastLine(), "Servo plug-in!");
    EXPECT_EQ(page.cxlblServoName->text(), "Servo Name: SV-A100");
    EXPECT_EQ(page.cxlblManuf->text(), "Manufacture: 2021/3/15");
    EXPECT_EQ(page.cxlblFirm->text(), "Firmware: V0A0123");
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 200");
    EXPECT_EQ(page.lbl11->text(), "Travel Range R: 200");
    EXPECT_EQ(page.lbl3->text(), "PWM Power: 86.3 %");
    EXPECT_TRUE(form.vgcrnrbtnCornerButton5->isEnabled()) << "made after 2020/5/1";
    EXPECT_FALSE(form.vgcrnrbtnCornerButton9->isEnabled());

    const std::vector<std::uint8_t> before = servo.block;
    page.vgtrckbrPWM->setValue(200);
    form.vgcrnrbtnCornerButton2->click();
    EXPECT_EQ(LastLine(), "Success write parameter!");
    EXPECT_THAT(Changed(before, servo.block), ElementsAre(15, 17, 18, 19)) << "the four power sets' PWM only";
    EXPECT_EQ(servo.block[18], 200);
    EXPECT_EQ(servo.block[15], 180);
    // After a successful write the last LED colour is 'g', tmr1 is stopped and tmr2 is running.
    EXPECT_EQ(rig.adapter.ledColours.back(), 'g');
    EXPECT_FALSE(form.tmr1->isActive());
    EXPECT_TRUE(form.tmr2->isActive());
}

TEST_F(EndToEndTest, AFamilyBServoKeepsItsTwoTravelsAndWritesTwentyFourBytes) {
    sim::SimServo& servo = Identify(ServoFamily::FamilyB);
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 180");
    EXPECT_EQ(page.lbl11->text(), "Travel Range R: 200");
    EXPECT_EQ(form.tmr1->interval(), 1200);

    const std::vector<std::uint8_t> before = servo.block;
    page.vgtrckbrTrackBar2->setValue(150);
    // The caption must keep the servo's 180 while the slider reads 150, and the write then changes
    // byte 8 alone, in a single 24-byte write.
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 180");
    form.vgcrnrbtnCornerButton2->click();
    EXPECT_THAT(Changed(before, servo.block), ElementsAre(8));
    ASSERT_EQ(servo.writes.size(), 1u);
    EXPECT_EQ(servo.writes[0].bytes.size(), 24u);
}

TEST_F(EndToEndTest, AFamilyCServoUsesItsOwnPage) {
    sim::SimServo& servo = Identify(ServoFamily::FamilyC);
    params::ui::FamilyCPage& c = *form.cxtbsht4;
    // Identifying a FamilyC servo switches the page control to cxtbsht4. Later, a FamilyA servo
    // must switch it back to cxtbsht1.
    EXPECT_EQ(form.cxpgcntrl1->currentWidget(), &c);
    EXPECT_EQ(c.cxlbl5->text(), "Servo Name: SV-C300");
    EXPECT_EQ(c.cxlbl7->text(), "Firmware: V010105");
    EXPECT_EQ(c.lbl12->text(), "ProPTL: 6.4 s");

    const std::vector<std::uint8_t> before = servo.block;
    c.rztr2->setValue(100);
    c.ck1->setChecked(true);
    form.vgcrnrbtnCornerButton2->click();
    EXPECT_THAT(Changed(before, servo.block), ElementsAre(37, 54));
    EXPECT_EQ(servo.block[54], 100);
    EXPECT_EQ(servo.block[37], 0x03) << "inversion with its companion bit";

    // The servo is unplugged, one tick notices that it is gone, and RestartPoll runs before
    // Identify, whose two ticks are the only polling Identify does.
    servo.plugged = false;
    rig.Tick(); // the C servo is gone
    rig.RestartPoll();
    Identify(ServoFamily::FamilyA);
    EXPECT_EQ(form.cxpgcntrl1->currentWidget(), form.cxtbsht1);
}

TEST_F(EndToEndTest, AFamilyDServoWritesAFrameTheServoAccepts) {
    sim::SimServo& servo = Identify(ServoFamily::FamilyD);
    EXPECT_EQ(page.cxlblServoName->text(), "Servo Name: SV-D400");
    EXPECT_EQ(page.cxlblFirm->text(), "Firmware: V0105");
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 200");

    const std::vector<std::uint8_t> before = servo.block;
    page.vgtrckbrNeutral->setValue(5);
    form.vgcrnrbtnCornerButton2->click();
    EXPECT_EQ(LastLine(), "Success write parameter!");
    // Zero rejected frames shows that the simulated servo accepted the frame that Write sent.
    EXPECT_EQ(servo.rejectedFrames, 0);
    EXPECT_THAT(Changed(before, servo.block), ElementsAre(4, 5));
    EXPECT_EQ(servo.block[4], 245);
    EXPECT_EQ(servo.block[5], 52);
}

TEST_F(EndToEndTest, AFamilyEServoIsReadAndWrittenUnchanged) {
    // The servo is plugged and ticked directly rather than through Identify, because the poll is
    // expected not to recognise FamilyE and so leaves ServoPresent false.
    sim::SimServo& servo = rig.PlugServo(ServoFamily::FamilyE);
    rig.Tick();
    EXPECT_FALSE(form.Session().Link().ServoPresent) << "the poll does not know FamilyE";
    const QStringList logBefore = rig.VisibleLog();
    // Read still fills the firmware caption but adds no log line.
    form.vgcrnrbtnCornerButton1->click();
    EXPECT_EQ(rig.VisibleLog(), logBefore) << "Read logs nothing for FamilyE";
    EXPECT_EQ(page.cxlblFirm->text(), "Firmware: V030100");
    rig.RestartPoll();

    const std::vector<std::uint8_t> before = servo.block;
    form.vgcrnrbtnCornerButton2->click();
    EXPECT_EQ(LastLine(), "Success write parameter!");
    // The block must come back byte for byte, and two write records are expected for the single
    // click.
    EXPECT_EQ(servo.block, before);
    EXPECT_EQ(servo.writes.size(), 2u);
}

TEST_F(EndToEndTest, TheRealTimersFindTheServo) {
    Q_UNUSED(rig.PlugServo(ServoFamily::FamilyA));
    ASSERT_TRUE(form.tmr1->isActive());
    QElapsedTimer waited;
    waited.start();
    // The loop advances the rig's scripted clock by 150 ms and then lets Qt deliver the real timer
    // events, for at most five seconds of wall time.
    while (!form.Session().Link().ServoPresent && waited.elapsed() < 5000) {
        rig.platform.Advance(std::chrono::milliseconds(150)); // the scripted clock drives the gate
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(form.Session().Link().ServoPresent);
    EXPECT_EQ(page.cxlblServoName->text(), "Servo Name: SV-A100");
}

TEST_F(EndToEndTest, SavedParametersComeBackOnOpenPerFamily) {
    struct Case {
        ServoFamily family;
        QAbstractSlider* control;
        int value;
    };
    // Each round covers one family with its own control and value, all in one fixture. The
    // presence flags are cleared at the end of each round, so the next Identify sees a new servo.
    for (Case c : {Case{ServoFamily::FamilyA, page.vgtrckbrDamping, 420},
                   Case{ServoFamily::FamilyB, page.vgtrckbrTrackBar2, 77},
                   Case{ServoFamily::FamilyC, form.cxtbsht4->rztr3, 99},
                   Case{ServoFamily::FamilyD, page.vgtrckbrAngle, 150}}) {
        SCOPED_TRACE(FamilyName(c.family));
        Identify(c.family);
        rig.RestartPoll();
        form.vgcrnrbtnCornerButton2->click(); // Write fills ParamBlock from the servo
        rig.RestartPoll();
        c.control->setValue(c.value);
        const std::string file = dir.File(std::string(FamilyName(c.family)) + ".svo");
        // The queued path answers the save dialog, so the Save button writes there without showing
        // a dialog.
        rig.platform.saveAnswers.push_back(file);
        form.vgcrnrbtnCornerButton4->click();
        const std::vector<std::uint8_t> saved = TempDir::Read(file);
        // Saved files are expected to be 22 bytes for FamilyD and 95 bytes for the others.
        EXPECT_EQ(saved.size(), c.family == ServoFamily::FamilyD ? 22u : 95u);

        // The control is set to its minimum first, so its value after Open can only have come from
        // the file.
        c.control->setValue(c.control->minimum());
        rig.platform.openAnswers.push_back(file);
        form.vgcrnrbtnCornerButton3->click();
        EXPECT_EQ(c.control->value(), c.value);
        if (c.family == ServoFamily::FamilyB) {
            EXPECT_EQ(saved[93], 0x56);
            EXPECT_EQ(saved[94], 0x33);
        }
        form.Session().Link().ServoPresent = form.Session().Link().ServoWasPresent = false; // next servo
    }
}

TEST_F(EndToEndTest, DefaultAnswersInTheLogAndDoesNothingWithoutAnAdapter) {
    sim::SimServo& servo = rig.PlugServo(ServoFamily::FamilyA);
    form.vgcrnrbtnCornerButton9->click();
    EXPECT_EQ(LastLine(), "Success to default!");
    // A different defaults answer from the simulated servo turns the same click into the error
    // line.
    servo.defaultsAnswer = 0x55;
    form.vgcrnrbtnCornerButton9->click();
    EXPECT_EQ(LastLine(), "Error! Can't set default!");
    // With the adapter gone, the click must leave the log exactly as it was.
    rig.UnplugAdapter();
    const QStringList log = rig.VisibleLog();
    form.vgcrnrbtnCornerButton9->click();
    EXPECT_EQ(rig.VisibleLog(), log);
}

TEST_F(EndToEndTest, TheReadKeywordOpensThePowerDialogBesideTheWindow) {
    rig.UnplugAdapter();
    // With the keyword in the log and Shift held, Read opens Form3 at (50,50) from the window's
    // position instead of reading; the adapter is unplugged first.
    form.vghdmHudMemo1->appendPlainText("wemba");
    rig.platform.shift = true;
    form.vgcrnrbtnCornerButton1->click();
    EXPECT_TRUE(form.Form3.isVisible());
    EXPECT_EQ(form.Form3.pos(), form.pos() + QPoint(50, 50));
    form.Form3.vgcrnrbtnCornerButton1->click();
    EXPECT_FALSE(form.Form3.isVisible());
}

TEST_F(EndToEndTest, AFirmwareUpdateRunsFromTheUpfButton) {
    Identify(ServoFamily::FamilyA);
    sim::SimBootLoader boot;
    rig.adapter.AddPeer(&boot);
    const std::string text = sim::DemoFirmwareText(64); // what the demo's --make-firmware writes
    // The firmware text is encrypted with the firmware key into the file format that the UPF
    // button opens.
    cipher::TXAes aes(rig.platform);
    std::vector<std::uint8_t> file = aes.EncryptBufferToFileFormat(
        std::vector<std::uint8_t>(text.begin(), text.end()), cipher::FirmwareKey());
    rig.platform.openAnswers.push_back(dir.Write("fw.sfw", file));
    // One yes is queued for the confirmation asked before flashing.
    rig.platform.confirmAnswers.push_back(true);

    form.vgcrnrbtnCornerButton5->click();
    EXPECT_EQ(LastLine(), "Success Update!");
    ASSERT_EQ(rig.platform.confirmations.size(), 1u) << "asked once: the models agree";
    EXPECT_THAT(rig.platform.confirmations[0].first, ::testing::HasSubstr("model name: DEMO0001"));
    EXPECT_THAT(rig.VisibleLog(), ElementsAre("Update....Don't Remove device!", "100%", "Success Update!"))
        << "the visible log keeps the warning and the latest progress";
    EXPECT_TRUE(rig.HiddenLog().contains("Update....Don't Remove device!"));
    EXPECT_TRUE(rig.HiddenLog().contains("1%"));
    EXPECT_TRUE(rig.HiddenLog().contains("100%"));
    // The flash from 0x1000 must hold i & 0xFF for each of the 64*16 bytes (byte 300 holds 300 &
    // 0xFF = 44). The first byte after them must still read 0xFF.
    for (int i = 0; i < 64 * 16; ++i)
        ASSERT_EQ(boot.flash[0x1000 + i], i & 0xFF) << i;
    EXPECT_EQ(boot.flash[0x1000 + 64 * 16], 0xFF);
    // After the update no family is current, and tmr1 is running again.
    EXPECT_EQ(form.Session().Link().CurrentFamily, ServoFamily::FamilyNone);
    EXPECT_TRUE(form.tmr1->isActive());
    rig.adapter.RemovePeer(&boot);
}

// Disabling the command strip while a command runs moves the focus off the button that started
// it; when the command ends it is back there, never on UPF, where Enter would start an update.
TEST_F(EndToEndTest, AfterACommandTheFocusIsBackOnItsButtonAndNotOnUpf) {
    Identify(ServoFamily::FamilyA);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.vgcrnrbtnCornerButton5->isEnabled());
    // Button 1 appears twice, so a command that follows another command is checked as well.
    for (QPushButton* button :
         {form.vgcrnrbtnCornerButton1, form.vgcrnrbtnCornerButton2, form.vgcrnrbtnCornerButton1}) {
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button)
            << button->text().toStdString() << (button->isEnabled() ? " enabled" : " disabled");
        QTest::keyClick(button, Qt::Key_Space); // the focused button pressed from the keyboard
        EXPECT_EQ(QApplication::focusWidget(), button)
            << button->text().toStdString() << ": the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        // The poll is restarted after each press, as in the other tests after a command.
        rig.RestartPoll();
    }
    form.hide();
}

// A "no" to the summary ends the update as a failed one does: reset, the red LED, the poll left
// stopped; the status line says how to find the servo again, and Read does.
TEST_F(EndToEndTest, ADeclinedUpdateErasesNothingAndTheStatusLineSaysToPressRead) {
    Identify(ServoFamily::FamilyA);
    sim::SimBootLoader boot;
    rig.adapter.AddPeer(&boot);
    const std::string text = sim::DemoFirmwareText(4);
    cipher::TXAes aes(rig.platform);
    rig.platform.openAnswers.push_back(
        dir.Write("fw.sfw", aes.EncryptBufferToFileFormat(std::vector<std::uint8_t>(text.begin(), text.end()),
                                                          cipher::FirmwareKey())));
    // A queued no declines the update after the boot version has been logged.
    rig.platform.confirmAnswers.push_back(false);

    form.vgcrnrbtnCornerButton5->click();
    // Only the last three lines are compared; the lines before them come from identification.
    EXPECT_THAT(rig.VisibleLog().mid(rig.VisibleLog().size() - 3),
                ElementsAre("Boot Version:V1.3", "Update not confirmed: nothing was erased.",
                            "Error Update,please check connect."));
    EXPECT_TRUE(boot.erases.empty());
    EXPECT_FALSE(form.tmr1->isActive());
    EXPECT_EQ(form.lblStatus->text(), "Update stopped: press Read to look for the servo again.");

    rig.adapter.RemovePeer(&boot);
    // Once the boot loader is removed, Read finds the servo again, and after the poll restarts the
    // status line no longer holds the update message.
    form.vgcrnrbtnCornerButton1->click();
    EXPECT_EQ(LastLine(), "Success read parameter!");
    rig.RestartPoll();
    EXPECT_NE(form.lblStatus->text(), "Update stopped: press Read to look for the servo again.");
}

// Percentages painted by the bottom banner's progress bar.
class PaintedPercents : public QObject {
public:
    // As an event filter it sees each Paint event of the bar and records the bar's percent at that
    // moment. It returns the base class's result, so the bar still paints.
    explicit PaintedPercents(widgets::ProgressStrip& bar) : bar_(bar) { bar.installEventFilter(this); }
    QStringList painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted << QString::number(bar_.Percent()) + "%";
        return QObject::eventFilter(watched, event);
    }

private:
    widgets::ProgressStrip& bar_;
};

TEST_F(EndToEndTest, TheProgressBarFollowsTheUpdatesPercentageAndMakesWayAfterwards) {
    Identify(ServoFamily::FamilyA);
    sim::SimBootLoader boot;
    rig.adapter.AddPeer(&boot);
    const std::string text = sim::DemoFirmwareText(300);
    cipher::TXAes aes(rig.platform);
    rig.platform.openAnswers.push_back(
        dir.Write("fw.sfw", aes.EncryptBufferToFileFormat(std::vector<std::uint8_t>(text.begin(), text.end()),
                                                          cipher::FirmwareKey())));
    rig.platform.confirmAnswers.push_back(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Recording starts only once the window is exposed, before UPF is clicked.
    PaintedPercents bar(*form.pbUpdate);

    form.vgcrnrbtnCornerButton5->click();
    ASSERT_EQ(LastLine(), "Success Update!");
    // Each distinct percentage line from the hidden log is kept, in the order it first appears.
    QStringList percents; // the log's progress lines, each percentage once
    for (const QString& line : rig.HiddenLog())
        if (line.endsWith('%') && !percents.contains(line))
            percents << line;
    ASSERT_GT(percents.size(), 90);
    EXPECT_EQ(percents.back(), "100%");
    // The bar must paint each percentage exactly once and in the log's order: no repaint without a
    // change and no value skipped.
    EXPECT_EQ(bar.painted, percents);
    // Once the update ends, the bar is hidden and the status line is shown in its place.
    EXPECT_TRUE(form.pbUpdate->isHidden());
    EXPECT_FALSE(form.lblStatus->isHidden());
    rig.adapter.RemovePeer(&boot);
    form.hide();
}

} // namespace
} // namespace servo::testing
