// The editors as a person uses them: the window is shown (offscreen), the visible editors are
// uncovered and take mouse clicks, drags and keys, and the spin editors show their formats.

#include "params/EditorFixture.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace servo::params::test {
namespace {

class EditorUsabilityTest : public EditorTest {
protected:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        Show(TypicalBlockA()); // travel 200, protection on
    }

    // The control a mouse press at the control's own point lands on is the control itself (or a
    // part of it): nothing lies over it.
    void ExpectReachable(QWidget* control, QPoint at) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_TRUE(control->isVisible());
        EXPECT_TRUE(control->isEnabled());
        EXPECT_NE(control->focusPolicy() & Qt::ClickFocus, 0);
        QWidget* hit = form.childAt(control->mapTo(&form, at));
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == control || control->isAncestorOf(hit)) << hit->objectName().toStdString();
    }

    static QPoint Indicator(QWidget* box) { return {7, box->height() / 2}; }

    static QPoint SliderHandle(QSlider* bar) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        return bar->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar)
            .center();
    }
};

TEST_F(EditorUsabilityTest, EveryVisibleEditorLiesUncoveredOnTheMainPage) {
    for (QSlider* bar :
         {static_cast<QSlider*>(page.vgtrckbrTrackBar2), static_cast<QSlider*>(page.vgtrckbrAngle),
          static_cast<QSlider*>(page.vgtrckbrNeutral), static_cast<QSlider*>(page.vgtrckbrDamping),
          static_cast<QSlider*>(page.vgtrckbrPWM), static_cast<QSlider*>(page.vgtrckbrSensi)})
        ExpectReachable(bar, SliderHandle(bar));
    for (QCheckBox* box : {page.vgchckbxCheckBox5, page.vgchckbxCheckBox2, page.vgckNB, page.vgckSSR})
        ExpectReachable(box, Indicator(box));
    for (QWidget* w :
         std::initializer_list<QWidget*>{page.vghdcmbtxtbxHudComboTextBox1, page.vghdcmbtxtbxSoftst})
        ExpectReachable(w, w->rect().center());
    for (widgets::SpinEdit* spin : page.LevelEditors())
        ExpectReachable(spin, spin->rect().center());

    Show(TypicalBlockD()); // the soft-start box is the user's in FamilyD
    ExpectReachable(page.vgchckbxCheckBox1, Indicator(page.vgchckbxCheckBox1));
}

TEST_F(EditorUsabilityTest, MouseClicksToggleTheBoxesAndRunTheirHandlers) {
    QTest::mouseClick(page.vgckNB, Qt::LeftButton, {}, Indicator(page.vgckNB));
    EXPECT_TRUE(page.vgckNB->isChecked());
    EXPECT_EQ(page.vgtrckbrAngle->value(), 100);

    QTest::mouseClick(page.vgchckbxCheckBox5, Qt::LeftButton, {}, Indicator(page.vgchckbxCheckBox5));
    EXPECT_FALSE(page.ckOLpro->isChecked());
    EXPECT_FALSE(page.edtL1Time->isEnabled());

    QTest::mouseClick(page.vgchckbxCheckBox2, Qt::LeftButton, {}, Indicator(page.vgchckbxCheckBox2));
    EXPECT_TRUE(page.ckInv->isChecked());
}

TEST_F(EditorUsabilityTest, DraggingABarHandleMovesItAndItsCaptionFollows) {
    QSlider* bar = page.vgtrckbrPWM;
    const QPoint handle = SliderHandle(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    QTest::mouseMove(bar, QPoint(bar->width() / 4, handle.y()));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 4, handle.y()));
    EXPECT_LT(bar->value(), 200);
    EXPECT_EQ(page.rztrPWM->value(), bar->value());
    EXPECT_EQ(page.lbl3->text(), "PWM Power: " + QString::number(bar->value() * 100.0 / 255, 'f', 1) + " %");
}

TEST_F(EditorUsabilityTest, TheKeyboardStepsTheBarsByOne) {
    page.vgtrckbrAngle->setFocus();
    QTest::keyClick(page.vgtrckbrAngle, Qt::Key_Right);
    EXPECT_EQ(page.vgtrckbrAngle->value(), 201);
    EXPECT_EQ(page.vgtrckbrTrackBar2->value(), 201);
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 201");
    QTest::keyClick(page.vgtrckbrAngle, Qt::Key_End);
    EXPECT_EQ(page.rztrAngle->value(), 255);

    page.vgtrckbrSensi->setFocus();
    QTest::keyClick(page.vgtrckbrSensi, Qt::Key_Left); // High -> Ultra High
    EXPECT_EQ(page.lbl5->text(), "Sensitivity: Ultra High");

    dialog.show();
    dialog.tb_samp->setFocus();
    QTest::keyClick(dialog.tb_samp, Qt::Key_Left); // 100 -> 99
    EXPECT_EQ(dialog.vglblLabel2->text(), "SysAmp:  99");
    QTest::mouseClick(dialog.vgcrnrbtnCornerButton1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tb_samp->value(), 99);
}

TEST_F(EditorUsabilityTest, TheLevelEditorsShowTheirFormats) {
    EXPECT_EQ(page.edtL1Time->text(), "1.5 S"); // 15 x 0.102 s = 1.53 s
    EXPECT_EQ(page.edtL1PWM->text(), "60.0 %");
    EXPECT_EQ(page.edtL2Time->text(), "5.0 S"); // 49 x 0.102 s = 4.998 s
    auto written = Applied(TypicalBlockA());
    EXPECT_EQ(written[54], 15) << "an editor shown and not edited stores its count unchanged";
    EXPECT_EQ(written[56], 49);
}

// A typed level value, once editing is finished, is limited to the range and replaced by the
// value of the count it stores: the editor shows what a Write stores.
TEST_F(EditorUsabilityTest, TypedLevelValuesShowWhatIsStored) {
    enum class Finish { Return, Tab };
    struct Case {
        ServoFamily family;
        int editor; // index into LevelEditors(): level 1 power, level 1 time, level 2 power, ...
        const char* typed;
        Finish finish;
        const char* shown;
        std::size_t at; // the block byte the editor stores to
        int count;
    };
    using F = ServoFamily;
    const Case cases[] = {
        {F::FamilyA, 1, "1.6", Finish::Return, "1.6 S", 54, 16},  // the text of 16 (1.632 s)
        {F::FamilyA, 1, "1.5", Finish::Return, "1.5 S", 54, 15},  // the shown text keeps its count
        {F::FamilyA, 3, "1.45", Finish::Return, "1.4 S", 56, 14}, // 1.45 s stores 14 (1.428 s)
        {F::FamilyA, 3, "7.7", Finish::Return, "7.7 S", 56, 75},  // 75: 7.650 s, a tie shown up
        {F::FamilyA, 3, "2.5", Finish::Tab, "2.4 S", 56, 24},
        {F::FamilyA, 3, "5", Finish::Return, "5.0 S", 56, 49},     // 4.998 s shown as 5.0
        {F::FamilyA, 3, "5.0 S", Finish::Return, "5.0 S", 56, 49}, // with the unit too
        {F::FamilyA, 5, "30", Finish::Return, "25.5 S", 58, 250},  // beyond the range: its end
        {F::FamilyA, 5, "-1", Finish::Tab, "0.0 S", 58, 0},        // below the range: its end
        {F::FamilyA, 0, "14.9 %", Finish::Return, "14.9 %", 53, 38},
        {F::FamilyA, 0, "60.1", Finish::Return, "60.0 %", 53, 153},
        {F::FamilyA, 2, "150", Finish::Tab, "100.0 %", 55, 255},
        {F::FamilyA, 2, "0.5", Finish::Return, "0.8 %", 55, 2},   // 1 % stores 2: 0.784 %
        {F::FamilyB, 1, "1.6", Finish::Return, "1.54 S", 15, 20}, // 20 x 0.077 s = 1.54 s
        {F::FamilyB, 3, "18", Finish::Return, "17.94 S", 16, 233},
        {F::FamilyB, 5, "25.5", Finish::Tab, "17.94 S", 17, 233},
        {F::FamilyB, 4, "33", Finish::Return, "32.9 %", 14, 84},
        {F::FamilyD, 1, "1.5", Finish::Return, "1.46 S", 13, 19},
        {F::FamilyD, 5, "25", Finish::Return, "19.56 S", 17, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "family " << static_cast<int>(c.family) << ", editor "
                                          << c.editor << ", typed " << c.typed);
        switch (c.family) {
        case F::FamilyA:
            Show(TypicalBlockA());
            break;
        case F::FamilyB:
            Show(TypicalBlockB());
            break;
        default:
            Show(TypicalBlockD());
            break;
        }
        widgets::SpinEdit* editor = page.LevelEditors()[c.editor];
        ASSERT_TRUE(editor->isEnabled());
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, c.finish == Finish::Return ? Qt::Key_Return : Qt::Key_Tab);
        EXPECT_EQ(editor->text().toStdString(), c.shown);
        switch (c.family) {
        case F::FamilyA:
            EXPECT_EQ(Applied(TypicalBlockA())[c.at], c.count);
            break;
        case F::FamilyB:
            EXPECT_EQ(Applied(TypicalBlockB())[c.at], c.count);
            break;
        default:
            EXPECT_EQ(Applied(TypicalBlockD())[c.at], c.count);
            break;
        }
    }
}

// Every count of every time editor, and of the power editor: the text a Read shows, typed back,
// shows the same text and stores the same count. A count beyond the editor's range (FamilyB 240,
// 18.48 s) shows the range's top count, 233, which is what Write stores.
TEST_F(EditorUsabilityTest, EveryCountShowsOneTextThatTypedBackStoresTheSameCount) {
    // editor: index into LevelEditors(); at: the block byte it stores to; first..last: its counts.
    auto everyCount = [this](auto typical, int editorIndex, std::size_t at, int first, int last) {
        widgets::SpinEdit* editor = page.LevelEditors()[editorIndex];
        for (int count = first; count <= last; ++count) {
            SCOPED_TRACE(::testing::Message() << "editor " << editorIndex << " count " << count);
            auto block = typical;
            block[at] = static_cast<std::uint8_t>(count);
            Show(block);
            const QString read = editor->text();
            ASSERT_EQ(Applied(block)[at], count) << read.toStdString();
            // Another value first, so that the typed text is a change.
            editor->setValue(editor->value() == editor->minimum() ? editor->maximum() : editor->minimum());
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, read.section(' ', 0, 0));
            QTest::keyClick(editor, Qt::Key_Return);
            ASSERT_EQ(editor->text(), read);
            ASSERT_EQ(Applied(block)[at], count) << read.toStdString();
        }
    };
    everyCount(TypicalBlockA(), 1, 54, 0, 250); // FamilyA 0 .. 25.5 s
    everyCount(TypicalBlockB(), 1, 15, 0, 233); // FamilyB 0 .. 18.0 s
    everyCount(TypicalBlockD(), 1, 13, 0, 254); // FamilyD 0 .. 19.6 s
    everyCount(TypicalBlockA(), 0, 53, 2, 255); // 1 .. 100 %
    BlockB beyond = TypicalBlockB();
    beyond[15] = 240;
    Show(beyond);
    EXPECT_EQ(page.edtL1Time->text(), "17.94 S");
    EXPECT_EQ(Applied(beyond)[15], 233);
}

TEST_F(EditorUsabilityTest, TheArrowKeysStepToTheNextStorableValue) {
    widgets::SpinEdit* time = page.edtL1Time; // 15 counts of 0.102 s
    time->setFocus();
    QTest::keyClick(time, Qt::Key_Up);
    EXPECT_EQ(time->text(), "1.6 S");
    EXPECT_EQ(Applied(TypicalBlockA())[54], 16);
    QTest::keyClick(time, Qt::Key_Down);
    QTest::keyClick(time, Qt::Key_Down);
    EXPECT_EQ(time->text(), "1.4 S");
    EXPECT_EQ(Applied(TypicalBlockA())[54], 14);

    widgets::SpinEdit* power = page.edtL1PWM; // 153 counts: 60 %
    power->setFocus();
    QTest::keyClick(power, Qt::Key_Up);
    EXPECT_EQ(power->text(), "60.4 %");
    EXPECT_EQ(Applied(TypicalBlockA())[53], 154);
    QTest::keyClick(power, Qt::Key_PageDown); // ten counts
    EXPECT_EQ(Applied(TypicalBlockA())[53], 144);

    // A value typed and not yet finished counts before the step.
    QTest::keyClick(power, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(power, "20");
    QTest::keyClick(power, Qt::Key_Up);
    EXPECT_EQ(Applied(TypicalBlockA())[53], 52); // 20 % stores 51
}

// A disabled check box looks disabled, box and caption alike: no colour in the box, the caption
// as dim as the box's own text would be.
TEST_F(EditorUsabilityTest, DisabledCheckBoxesAndTheirCaptionsLookDisabled) {
    auto indicatorColour = [](QCheckBox* box) { return box->grab().toImage().pixelColor(Indicator(box)); };
    auto colourless = [](const QColor& c) {
        return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12;
    };
    // FamilyA: protection is the user's; soft start is always on, its box checked and disabled.
    EXPECT_TRUE(page.overloadCaption->isEnabled());
    EXPECT_FALSE(colourless(indicatorColour(page.vgchckbxCheckBox5))) << "checked and enabled: coloured";
    EXPECT_FALSE(page.vgchckbxCheckBox1->isEnabled());
    EXPECT_FALSE(page.vglblLabel1->isEnabled());
    EXPECT_TRUE(colourless(indicatorColour(page.vgchckbxCheckBox1)));

    Show(TypicalBlockB()); // protection always on: its box checked and disabled
    EXPECT_FALSE(page.overloadCaption->isEnabled());
    EXPECT_TRUE(colourless(indicatorColour(page.vgchckbxCheckBox5)));
    // The caption is drawn as dim as a disabled box's own text.
    auto brightest = [this](QWidget* w) { // as drawn on the page, over its background
        const QImage image = page.grab(QRect(w->mapTo(&page, QPoint(0, 0)), w->size())).toImage();
        int lightness = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lightness = std::max(lightness, image.pixelColor(x, y).lightness());
        return lightness;
    };
    page.vgckUR->setEnabled(false);
    EXPECT_LE(brightest(page.overloadCaption), brightest(page.vgckUR) + 8);
    page.vgckUR->setEnabled(true);
    EXPECT_GT(brightest(page.vgckUR), brightest(page.overloadCaption) + 40) << "an enabled caption is bright";

    Show(TypicalBlockD()); // the soft-start box is the user's
    EXPECT_TRUE(page.vgchckbxCheckBox1->isEnabled());
    EXPECT_TRUE(page.vglblLabel1->isEnabled());
}

TEST_F(EditorUsabilityTest, TheListsChangeWithTheKeyboard) {
    auto* lost = page.vghdcmbtxtbxHudComboTextBox1;
    lost->setFocus();
    QTest::keyClick(lost, Qt::Key_Down);
    EXPECT_EQ(lost->currentIndex(), 1);
    auto* level = page.vghdcmbtxtbxSoftst;
    level->setFocus();
    QTest::keyClick(level, Qt::Key_End);
    EXPECT_EQ(level->currentIndex(), 10);
    auto written = Applied(TypicalBlockA());
    EXPECT_EQ(written[37] & 0x60, 0x40); // keep position
    EXPECT_EQ(written[7], 255);          // level 11
    EXPECT_EQ(written[37] & 0x10, 0);
}

TEST_F(EditorUsabilityTest, TheFamilyCEditorsWorkWithMouseAndKeyboard) {
    form.cxpgcntrl1->setCurrentWidget(form.cxtbsht4);
    ShowC(FilledBlock<FamilyCBlockSize>(100));
    ExpectReachable(pageC.rztr3, SliderHandle(pageC.rztr3));
    ExpectReachable(pageC.rztr2, SliderHandle(pageC.rztr2));
    ExpectReachable(pageC.ck1, Indicator(pageC.ck1));
    pageC.rztr2->setFocus();
    QTest::keyClick(pageC.rztr2, Qt::Key_Right);
    EXPECT_EQ(pageC.lbl12->text(), "ProPTL: 10.1 s");
    QTest::mouseClick(pageC.ck1, Qt::LeftButton, {}, Indicator(pageC.ck1));
    EXPECT_TRUE(pageC.ck1->isChecked()); // byte 37 = 0x64: shown off
    EXPECT_EQ(AppliedC(FilledBlock<FamilyCBlockSize>(100))[37], 0x64 | 0x02 | 0x01);
}

} // namespace
} // namespace servo::params::test
