/*
 * Tests the main window's frame, built fresh for each fixture test by an AppRig whose form is the
 * window. Covered are its starting layout, timers and named controls; painting of the log and the
 * progress bar from inside one handler without the event loop running; and the status line's text.
 * Also covered are Tab and Alt-key use, theme colours, banner dragging, and what plugging,
 * unplugging and Exit do. Tests that measure paints or pixels first call ShowExposed and hide the
 * window at the end. Event filters installed on a widget count or record its paint events and pass
 * them on. StatusText and ProgressPercent are checked as pure functions with tables of cases, and
 * SafeApplication through a real run of the event loop.
 */
#include "app/QtPlatform.h"
#include "app/SafeApplication.h"
#include "app/StatusLine.h"
#include "support/AppRig.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace servo::testing {
namespace {

class WindowShellTest : public ::testing::Test {
protected:
    AppRig rig;
    app::TForm1& form = rig.form;

    // Shows the window and lets the window system expose it and the first paint happen.
    bool ShowExposed() {
        form.show();
        QElapsedTimer waited;
        waited.start();
        // windowHandle() stays null until the native window exists, so it is tested before
        // isExposed(); the loop spins on processEvents and real elapsed time, not on the rig's
        // scripted clock.
        while (!(form.windowHandle() && form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        // The loop stops as soon as exposure is reported; this extra pass delivers the paint that
        // exposure queued, so a counter installed afterwards starts from the test's own work.
        QCoreApplication::processEvents();
        return form.windowHandle() && form.windowHandle()->isExposed();
    }
};

// The text of the visible log each time its text area is painted.
class LogPaints : public QObject {
public:
    // A QPlainTextEdit draws its text in its viewport, not in itself, so the filter goes on the
    // viewport; the memo is held by reference and must outlive this object.
    explicit LogPaints(widgets::HudMemo& memo) : memo_(memo) { memo.viewport()->installEventFilter(this); }
    // Removing the filter here stops paints that happen after the test's scope from being recorded
    // into a destroyed list.
    ~LogPaints() override { memo_.viewport()->removeEventFilter(this); }
    QStringList painted;

protected:
    // Records the log's whole text at each paint, so the list shows what was on screen each time.
    // Returning the base result (false) lets the paint go on to the viewport; swallowing it would
    // leave the text undrawn.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted << memo_.toPlainText();
        return QObject::eventFilter(watched, event);
    }

private:
    widgets::HudMemo& memo_;
};

TEST_F(WindowShellTest, StartsWithTheVersionLineOnlyAndTheWindowInPlace) {
    EXPECT_EQ(rig.VisibleLog(), QStringList{"V3.0.0"});
    EXPECT_EQ(rig.HiddenLog(), QStringList{"V3.0.0"});
    EXPECT_EQ(form.size(), QSize(995, 720));
    EXPECT_EQ(form.pos(), QPoint(200, 200));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(form.tmr1->isActive());
    EXPECT_FALSE(form.tmr2->isActive());
    EXPECT_EQ(form.tmr1->interval(), 150);
    EXPECT_EQ(form.tmr2->interval(), 300);
    EXPECT_EQ(form.cxpgcntrl1->currentWidget(), form.cxtbsht1);
    EXPECT_EQ(form.cxpgcntrl2->currentWidget(), form.cxtbsht5);
    EXPECT_FALSE(form.Form3.isVisible());
    EXPECT_EQ(form.Session().Link().PollToggle, 0);
}

// If RepaintVisibleLog or RepaintLogScene only scheduled an update, the three frames would merge
// into one paint after the handler and the list would hold just "43%". Three entries show that
// each call painted at once.
TEST_F(WindowShellTest, AProgressLineIsOnScreenWhenItsRepaintReturns) {
    ASSERT_TRUE(ShowExposed());
    LogPaints paints(*form.vghdmHudMemo1);
    // As the log display test and the firmware update do, inside one handler: nothing lets
    // the event loop run between the lines.
    for (const char* line : {"41%", "42%"}) {
        form.ClearVisibleLog();
        form.AppendVisibleLogLine(line);
        form.RepaintVisibleLog();
    }
    form.ClearVisibleLog();
    // The progress path is checked the same way: AddProgressLine followed by RepaintLogScene must
    // leave "43%" painted before the test reads the list.
    form.AddProgressLine("43%");
    form.RepaintLogScene();
    EXPECT_EQ(paints.painted, (QStringList{"41%", "42%", "43%"}));
    form.hide();
}

// Paint events of one widget.
class PaintCount : public QObject {
public:
    // Unlike LogPaints, this filters the widget itself. It counts every paint event it sees from
    // construction on, and it passes each one on.
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A command goes on right after its file dialog, maybe for long (the firmware update), without
// the event loop: the window is repainted before the dialog call returns.
TEST_F(WindowShellTest, TheWindowIsRepaintedWhenAFileDialogCloses) {
    // The real QtPlatform is used here, with the form's own dialogs, because the repaint under
    // test happens inside its dialog calls rather than in the rig's scripted platform.
    ASSERT_TRUE(ShowExposed());
    app::QtPlatform platform;
    platform.SetDialogs(form.dlgOpen1, form.dlgSave1);
    QTimer closer;
    // A modal dialog runs its own event loop, so this timer still fires while OpenFileDialog or
    // SaveFileDialog blocks. Closing the active modal widget cancels the dialog, and between
    // dialogs activeModalWidget() is null and nothing is closed.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    closer.start(20);
    for (bool open : {true, false}) {
        // Pending events are drained before the counter exists, so any paint it counts comes from
        // within the dialog call.
        QCoreApplication::processEvents();
        PaintCount paints(*form.img1);
        const std::optional<std::string> chosen =
            open ? platform.OpenFileDialog(1) : platform.SaveFileDialog(1);
        // The dialog was closed, not accepted, so no file is chosen; the call returns an empty
        // optional instead of a path.
        EXPECT_FALSE(chosen.has_value());
        EXPECT_GE(paints.paints, 1) << (open ? "open" : "save") << " dialog";
    }
    form.hide();
}

// The table walks the link from no adapter up to an identified servo. Designated initializers must
// follow the fields' declaration order, and the fields not named keep their defaults.
TEST(StatusText, SaysWhereTheUserStandsAndWhatToDoNext) {
    struct Case {
        app::LinkStatusFacts facts;
        const char* text;
    };
    using app::LinkStatusFacts;
    // Some cases pin precedence. openError is reported only while adapterListed is true.
    // adapterTaken without adapterReady reads as an adapter that does not answer. A missing
    // servoName drops the name, as in "FamilyD.". pollStopped outranks an identified servo.
    const Case cases[] = {
        {LinkStatusFacts{}, "No adapter: plug the USB programming adapter in."},
        {LinkStatusFacts{.adapterListed = true, .openError = "Permission denied"},
         "Adapter found but it cannot be opened (Permission denied). On Linux install the udev rule (see "
         "README) and plug it in again."},
        {LinkStatusFacts{.adapterListed = false, .openError = "Permission denied"},
         "No adapter: plug the USB programming adapter in."}, // gone since
        {LinkStatusFacts{.adapterListed = true, .adapterTaken = true},
         "The adapter does not answer: unplug it and plug it in again."},
        {LinkStatusFacts{.adapterListed = true, .adapterTaken = true, .adapterReady = true},
         "Adapter ready, no servo identified: plug one in, or press Read."},
        {LinkStatusFacts{.adapterListed = true,
                         .adapterTaken = true,
                         .adapterReady = true,
                         .servoPresent = true,
                         .family = ServoFamily::FamilyB,
                         .servoName = "SV-B200"},
         "Servo identified: FamilyB, SV-B200."},
        {LinkStatusFacts{.adapterReady = true, .servoPresent = true, .family = ServoFamily::FamilyD},
         "Servo identified: FamilyD."},
        // An update that ended on its abort path reset the servo and left the poll stopped.
        {LinkStatusFacts{.adapterListed = true,
                         .adapterTaken = true,
                         .adapterReady = true,
                         .pollStopped = true,
                         .servoPresent = true,
                         .family = ServoFamily::FamilyA,
                         .servoName = "SV-A100"},
         "Update stopped: press Read to look for the servo again."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::StatusText(c.facts), c.text);
}

// Only a run of digits directly followed by "%" and worth 0 to 100 counts. "101%" and "1000%" are
// out of range, "-1%" and "4 2%" hold other characters, and "%" or "42" lack a part.
TEST(ProgressPercent, TakesOnlyTheUpdatesProgressLines) {
    EXPECT_EQ(app::ProgressPercent("0%"), 0);
    EXPECT_EQ(app::ProgressPercent("42%"), 42);
    EXPECT_EQ(app::ProgressPercent("100%"), 100);
    for (const char* other : {"%", "42", "x%", "101%", "-1%", "4 2%", "Success Update!", "1000%"})
        EXPECT_FALSE(app::ProgressPercent(other).has_value()) << other;
}

// The status line follows the adapter and the servo through the window's own timers.
TEST_F(WindowShellTest, TheStatusLineFollowsTheAdapterAndTheServo) {
    const QLabel* status = form.lblStatus;
    // Each round moves the scripted clock 150 ms, one tick of tmr1's interval, then lets the
    // timers run for up to 50 ms. The loop ends when the label matches or after 5 s of real time,
    // and on failure it reports the label's actual text.
    auto reaches = [&](const QString& text) {
        QElapsedTimer waited;
        waited.start();
        while (status->text() != text && waited.elapsed() < 5000) {
            rig.platform.Advance(std::chrono::milliseconds(150)); // the scripted clock drives the poll
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return status->text() == text ? ::testing::AssertionSuccess()
                                      : ::testing::AssertionFailure() << status->text().toStdString();
    };
    ASSERT_TRUE(ShowExposed());
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "No adapter: plug the USB programming adapter in.");
    // The window's own device watch must be running for Plug and Unplug below to reach the status
    // line; the rig does not call UpdateStatus in this test.
    form.StartDeviceWatch();

    // With openError set before Plug, the adapter is listed but cannot be opened; it is cleared
    // before the second Plug so that one opens.
    rig.adapter.openError = "Permission denied";
    rig.adapter.Plug();
    EXPECT_TRUE(
        reaches("Adapter found but it cannot be opened (Permission denied). On Linux install the udev "
                "rule (see README) and plug it in again."));
    rig.adapter.Unplug();
    EXPECT_TRUE(reaches("No adapter: plug the USB programming adapter in."));

    rig.adapter.openError.clear();
    rig.adapter.Plug();
    EXPECT_TRUE(reaches("Adapter ready, no servo identified: plug one in, or press Read."));
    rig.PlugServo(ServoFamily::FamilyA);
    EXPECT_TRUE(reaches("Servo identified: FamilyA, SV-A100."));
    rig.adapter.RemovePeer(rig.servo.get());
    EXPECT_TRUE(reaches("Adapter ready, no servo identified: plug one in, or press Read."));
    rig.adapter.Unplug();
    EXPECT_TRUE(reaches("No adapter: plug the USB programming adapter in."));
    // The status texts go to the status line alone; none of them is appended to the visible log.
    EXPECT_FALSE(rig.VisibleLog().join('\n').contains("plug the USB")) << "the log keeps its own lines";
    form.hide();
}

// During the update the progress bar takes the status line's place; it is painted, inside the
// update's handler, each time the percentage changes and only then.
TEST_F(WindowShellTest, TheProgressBarIsPaintedWhenThePercentageChanges) {
    // The first progress line swaps the status line for the bar and paints it once. A repeated
    // percentage adds no paint, and the change from 0 to 1 adds one, so five lines give 2 paints.
    // A line that is not a percentage leaves the bar untouched.
    ASSERT_TRUE(ShowExposed());
    PaintCount paints(*form.pbUpdate);
    EXPECT_TRUE(form.pbUpdate->isHidden());
    form.AddProgressLine("0%");
    EXPECT_TRUE(form.pbUpdate->isVisible());
    EXPECT_FALSE(form.lblStatus->isVisible());
    EXPECT_EQ(paints.paints, 1);
    form.AddProgressLine("0%");
    form.AddProgressLine("1%");
    form.AddProgressLine("1%");
    form.AddProgressLine("1%");
    EXPECT_EQ(paints.paints, 2);
    EXPECT_EQ(form.pbUpdate->Percent(), 1);
    form.AddProgressLine("Update....Don't Remove device!");
    EXPECT_EQ(paints.paints, 2);
    // mid(1) skips the version line that both logs start with; every progress line is logged, even
    // the repeats that did not repaint the bar.
    EXPECT_EQ(rig.HiddenLog().mid(1),
              (QStringList{"0%", "0%", "1%", "1%", "1%", "Update....Don't Remove device!"}))
        << "the log keeps every line";
    form.hide();
}

// Keyboard use: Tab moves through every command button and on out of the log; Alt and a letter
// runs a command, whatever has the focus.
TEST_F(WindowShellTest, TheCommandsWorkFromTheKeyboard) {
    ASSERT_TRUE(ShowExposed());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The editors take the focus while a servo's block is behind them.
    rig.PlugAdapter();
    rig.PlugServo(ServoFamily::FamilyA);
    rig.Tick();
    form.UpdateStatus();
    const QStringList log = rig.VisibleLog();
    // Starting from Read, 100 Tab presses are sent to whichever widget has the focus. The set
    // records each focus stop reached and ignores repeats once the chain wraps.
    form.vgcrnrbtnCornerButton1->setFocus();
    std::set<QWidget*> reached;
    for (int i = 0; i < 100; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Only enabled buttons are checked, since a disabled widget cannot take the focus, and UPF or
    // Default may be disabled for the servo shown.
    for (QPushButton* button : form.CommandButtons()) {
        if (button->isEnabled()) {
            EXPECT_TRUE(reached.count(button)) << button->text().toStdString();
        }
    }
    EXPECT_TRUE(reached.count(form.vghdmHudMemo1));
    EXPECT_TRUE(reached.count(form.cxtbsht1->vgtrckbrPWM)) << "Tab goes on from the log to the editors";
    // The log is editable (see the log test below), so a Tab it swallowed would change its text;
    // an unchanged log means Tab moved the focus instead.
    EXPECT_EQ(rig.VisibleLog(), log) << "no Tab typed into the log";

    struct Case {
        Qt::Key key;
        QPushButton* button;
    };
    for (Case c : {Case{Qt::Key_R, form.vgcrnrbtnCornerButton1}, Case{Qt::Key_W, form.vgcrnrbtnCornerButton2},
                   Case{Qt::Key_O, form.vgcrnrbtnCornerButton3}, Case{Qt::Key_S, form.vgcrnrbtnCornerButton4},
                   Case{Qt::Key_U, form.vgcrnrbtnCornerButton5}, Case{Qt::Key_D, form.vgcrnrbtnCornerButton9},
                   Case{Qt::Key_X, form.vgcrnrbtnCornerButton6}}) {
        EXPECT_EQ(c.button->shortcut(), QKeySequence(Qt::ALT | c.key)) << c.button->text().toStdString();
        // The tool tip quotes the shortcut's own text, so tip and key cannot drift apart.
        EXPECT_TRUE(c.button->toolTip().contains(c.button->shortcut().toString()));
    }
    const char* const captions[] = {"&Read", "&Write", "&Open", "&Save", "&UPF", "&Default", "E&xit"};
    for (std::size_t i = 0; i < std::size(captions); ++i)
        EXPECT_EQ(form.CommandButtons()[i]->text(), captions[i]) << "the captions underline their keys";

    // A shortcut shows the button pressed for a moment, then clicks it.
    auto press = [this](Qt::Key key) {
        // The key goes to the focused widget, not to a button, so the shortcut must work from
        // wherever the focus is.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QTest::qWait(250);
    };
    // The focus is put back on the editable log so each shortcut is tried from a widget that takes
    // typed text.
    form.vghdmHudMemo1->setFocus();
    press(Qt::Key_O);
    // ElementsAre(1) means exactly one open dialog was shown, with filter index 1.
    EXPECT_THAT(rig.platform.openFilterIndexes, ::testing::ElementsAre(1)) << "Alt+O opens a file";
    form.vghdmHudMemo1->setFocus();
    press(Qt::Key_S);
    // A FamilyA servo is identified: Save shows its dialog.
    EXPECT_THAT(rig.platform.saveFilterIndexes, ::testing::ElementsAre(1)) << "Alt+S saves";
    press(Qt::Key_X);
    // No editor was changed in this test, so Exit closes the window without a confirmation.
    EXPECT_FALSE(form.isVisible()) << "Alt+X closes the window";
}

TEST_F(WindowShellTest, TheLogsTextAreaShowsTheLogsBackgroundAndItsTextInsideTheRoundedFrame) {
    ASSERT_TRUE(ShowExposed());
    const QWidget* text = form.vghdmHudMemo1->viewport();
    // mapTo gives the viewport's top-left in form coordinates, which index the grab of the whole
    // form used below.
    const QRect area(text->mapTo(&form, QPoint(0, 0)), text->size());
    // Counts the pixels inside the text area whose colour differs from the log's background.
    const auto otherPixels = [&](const QImage& image) {
        int others = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                others += QColor(image.pixel(x, y)) != widgets::theme::LogBack ? 1 : 0;
        return others;
    };
    form.ClearVisibleLog();
    const QImage empty = form.grab().toImage();
    EXPECT_EQ(otherPixels(empty), 0) << "an empty log is its background, corner to corner";
    const QPoint frame = form.vghdmHudMemo1->mapTo(&form, QPoint(0, 0));
    // One pixel in from the memo's outer corner lies outside a rounded frame, so it must not be
    // the log background.
    EXPECT_NE(QColor(empty.pixel(frame + QPoint(1, 1))), widgets::theme::LogBack)
        << "the frame's corner is round";
    form.AppendVisibleLogLine("42%");
    EXPECT_GT(otherPixels(form.grab().toImage()), 0) << "the line is drawn over it";
    form.hide();
}

TEST_F(WindowShellTest, ThePanelAndTheCaptionsTakeTheirColoursWhateverTheirState) {
    ASSERT_TRUE(ShowExposed());
    const auto colour = [](QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role) {
        // Polishing applies the style before the palette is read, so the test sees the colours the
        // widget is drawn with.
        w->ensurePolished();
        return w->palette().color(group, role);
    };
    EXPECT_EQ(colour(form.rzpnl1, QPalette::Active, form.rzpnl1->backgroundRole()), widgets::theme::Panel);
    EXPECT_EQ(colour(form.cxm1, QPalette::Active, QPalette::Base), widgets::theme::LogBack);
    auto& page = *form.cxtbsht1;
    for (QWidget* caption :
         std::initializer_list<QWidget*>{page.cxlbl1, page.lbl2, page.lbl11, page.lbl6, page.lbl3, page.lbl4,
                                         page.lbl5, page.lbl8, page.lbl9, page.lbl10, page.lbl7, page.ckOLpro,
                                         page.ckSoftStart, page.ckInv, page.ckNB, page.ckSSR}) {
        EXPECT_EQ(colour(caption, QPalette::Active, caption->foregroundRole()), widgets::theme::Text)
            << caption->objectName().toStdString();
        // The Disabled group is checked too, because the captions must keep the Text colour while
        // their editors are disabled with no servo behind them.
        EXPECT_EQ(colour(caption, QPalette::Disabled, caption->foregroundRole()), widgets::theme::Text)
            << caption->objectName().toStdString();
    }
    form.hide();
}

TEST_F(WindowShellTest, TheWindowShowsTheApplicationsIcon) {
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    // Equal cache keys mean the window's icon holds the same image data as the application's.
    EXPECT_EQ(form.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(WindowShellTest, TheCommandBarIsOneRowInOrderEachButtonOnePixelApart) {
    const QStringList captions = {"&Read", "&Write", "&Open", "&Save", "&UPF", "&Default", "E&xit"};
    auto buttons = form.CommandButtons();
    const int width = form.vgcrnrbtnCornerButton1->width();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), captions[static_cast<int>(i)]);
        EXPECT_EQ(buttons[i]->y(), buttons[0]->y());
        EXPECT_EQ(buttons[i]->width(), width);
        // Button i starts i × (width + 1) pixels after the first, leaving one pixel between
        // buttons; with a width of 80, the third button (i = 2) starts at x0 + 162.
        EXPECT_EQ(buttons[i]->x(), buttons[0]->x() + static_cast<int>(i) * (width + 1));
    }
}

TEST_F(WindowShellTest, EveryNamedControlExistsWithItsStartingState) {
    for (const char* name : {"cxpgcntrl2",
                             "cxtbsht5",
                             "img1",
                             "vgscn1",
                             "rzpnl1",
                             "cxpgcntrl1",
                             "cxtbsht1",
                             "cxtbsht4",
                             "img2",
                             "imgConn",
                             "imgNoConn",
                             "cxm1",
                             "vghdmHudMemo1",
                             "img4",
                             "vgscn3",
                             "vgscn4",
                             "lbl1",
                             "lbl2",
                             "lbl3",
                             "lbl4",
                             "lbl5",
                             "lbl6",
                             "lbl7",
                             "lbl8",
                             "lbl9",
                             "lbl10",
                             "lbl11",
                             "cxlbl1",
                             "edtL1Time",
                             "edtL2Time",
                             "edtL3Time",
                             "edtL1PWM",
                             "edtL2PWM",
                             "edtL3PWM",
                             "vgchckbxCheckBox5",
                             "ckOLpro",
                             "vgchckbxCheckBox2",
                             "vgckNB",
                             "vgckUR",
                             "vgckSSR",
                             "vghdcmbtxtbxHudComboTextBox1",
                             "vgchckbxCheckBox1",
                             "vglblLabel1",
                             "vghdcmbtxtbxSoftst",
                             "ckInv",
                             "ckNB",
                             "ckSSR",
                             "ckSoftStart",
                             "cbbLostPPM",
                             "rztrPPM",
                             "rztrAngle",
                             "rztrNeutral",
                             "rztrDamping",
                             "rztrPWM",
                             "rztrSensi",
                             "cxgrpbx2",
                             "cxlblServoName",
                             "cxlblManuf",
                             "cxlblFirm",
                             "img9",
                             "lbl13",
                             "rztr3",
                             "lbl12",
                             "rztr2",
                             "ck1",
                             "cxgrpbx4",
                             "cxlbl5",
                             "cxlbl6",
                             "cxlbl7",
                             "cxlbl4",
                             "tmr1",
                             "tmr2",
                             "jv1",
                             "dlgOpen1",
                             "dlgSave1"}) {
        // findChild searches by object name through every level of children, so each listed name
        // must exist somewhere under the window.
        EXPECT_NE(form.findChild<QObject*>(name), nullptr) << name;
    }
    auto& page = *form.cxtbsht1;
    EXPECT_EQ(page.vgtrckbrTrackBar2->Tag(), 2);
    EXPECT_EQ(page.vgtrckbrAngle->Tag(), 1);
    EXPECT_EQ(page.rztrAngle->value(), 19);
    EXPECT_EQ(page.rztrNeutral->minimum(), -127);
    EXPECT_EQ(page.vgtrckbrDamping->minimum(), 50);
    EXPECT_EQ(page.vgtrckbrDamping->maximum(), 600);
    EXPECT_EQ(page.vgtrckbrPWM->value(), 100);
    EXPECT_EQ(page.edtL1Time->value(), 1.5);
    EXPECT_EQ(page.edtL3Time->value(), 10.5);
    EXPECT_EQ(page.edtL3PWM->value(), 29);
    EXPECT_EQ(page.edtL1Time->maximum(), 25.5);
    // The level editors start disabled because no servo's block stands behind them yet.
    for (auto* editor : page.LevelEditors())
        EXPECT_FALSE(editor->isEnabled()) << editor->objectName().toStdString();
    // The edits show units in their text: one decimal and " S" for time, and one decimal and " %"
    // for power, which shows 60 as "60.0 %".
    EXPECT_EQ(page.edtL1Time->text(), "1.5 S");
    EXPECT_EQ(page.edtL1PWM->text(), "60.0 %");
    EXPECT_TRUE(page.vgchckbxCheckBox1->isChecked());
    EXPECT_FALSE(page.ckSoftStart->isChecked());
    EXPECT_EQ(page.vghdcmbtxtbxHudComboTextBox1->count(), 3);
    EXPECT_EQ(page.vghdcmbtxtbxHudComboTextBox1->itemText(2), "  Go Neutral Position");
    EXPECT_EQ(page.vghdcmbtxtbxSoftst->count(), 11);
    EXPECT_EQ(page.vghdcmbtxtbxSoftst->itemText(10), "  Level  11");
    EXPECT_EQ(form.cxtbsht4->rztr3->value(), 101);
    EXPECT_EQ(form.cxtbsht4->rztr2->value(), 64);
}

TEST_F(WindowShellTest, CaptionsAndIdentityLabelsShowTheirStartingTexts) {
    auto& page = *form.cxtbsht1;
    EXPECT_EQ(page.lbl11->text(), "Travel Range R: 1");
    EXPECT_EQ(page.lbl2->text(), "Travel Range L: 1");
    EXPECT_EQ(page.lbl6->text(), "Servo Neutral: 0");
    EXPECT_EQ(page.lbl4->text(), "Damping Factor: 50");
    EXPECT_EQ(page.lbl3->text(), "PWM Power: 39.2 %");
    EXPECT_EQ(page.lbl5->text(), "Sensitivity: High");
    EXPECT_EQ(page.lbl1->text(), "PPM Range: 500~2500 us");
    EXPECT_EQ(page.cxlblServoName->text(), "Servo Name: ");
    EXPECT_EQ(page.cxlblManuf->text(), "Manufacture: ");
    EXPECT_EQ(page.cxlblFirm->text(), "Firmware: ");
    EXPECT_EQ(form.cxtbsht4->cxlbl5->text(), "Servo Name: ");
    EXPECT_EQ(form.cxtbsht4->cxlbl6->text(), "Manufacture: ");
    EXPECT_EQ(form.cxtbsht4->cxlbl7->text(), "Firmware: ");
}

TEST_F(WindowShellTest, TheDialogsCarryTheirFilterLists) {
    EXPECT_EQ(form.dlgOpen1->Filter(),
              "Servo parameter file|*.svo|Servo firmware file|*.sfw|Service dump|*.svc");
    EXPECT_EQ(form.dlgSave1->Filter(), "Servo parameter file|*.svo|Service dump|*.svc");
    EXPECT_EQ(
        form.dlgOpen1->NameFilters(),
        (QStringList{"Servo parameter file (*.svo)", "Servo firmware file (*.sfw)", "Service dump (*.svc)"}));
    EXPECT_EQ(form.dlgSave1->NameFilters(),
              (QStringList{"Servo parameter file (*.svo)", "Service dump (*.svc)"}));
}

TEST_F(WindowShellTest, NothingShowsATabStripOrAHiddenControl) {
    form.show();
    EXPECT_FALSE(form.cxpgcntrl1->TabStripVisible());
    EXPECT_FALSE(form.cxpgcntrl2->TabStripVisible());
    // The current page is switched away and back, because a page switch is where a tab strip could
    // reappear.
    form.cxpgcntrl1->setCurrentWidget(form.cxtbsht4);
    form.cxpgcntrl1->setCurrentWidget(form.cxtbsht1);
    EXPECT_FALSE(form.cxpgcntrl1->TabStripVisible());
    auto& page = *form.cxtbsht1;
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             page.rztrAngle, page.rztrPPM, page.ckInv, page.ckNB, page.ckSSR, page.ckOLpro, page.ckSoftStart,
             page.cbbLostPPM, page.lbl1, page.lbl7, page.cxlbl1, form.cxm1})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // Setting the hidden bar's value runs its caption handler, but the bar must stay hidden
    // afterwards.
    page.rztrPPM->setValue(2); // a caption handler runs; the bar stays hidden
    EXPECT_FALSE(page.rztrPPM->isVisible());
    form.hide();
}

TEST_F(WindowShellTest, ShowConnectionKeepsExactlyOnePictureAtLeft16) {
    form.show();
    // Each call shows one of the two pictures and hides the other; both sit at x 16, so they take
    // the same place.
    form.ShowConnection(true);
    EXPECT_TRUE(form.imgConn->isVisible());
    EXPECT_FALSE(form.imgNoConn->isVisible());
    EXPECT_EQ(form.imgConn->x(), 16);
    form.ShowConnection(false);
    EXPECT_FALSE(form.imgConn->isVisible());
    EXPECT_TRUE(form.imgNoConn->isVisible());
    EXPECT_EQ(form.imgNoConn->x(), 16);
    form.hide();
}

TEST_F(WindowShellTest, TheLogKeepsEveryLineInBothCopiesAfterTheUsersText) {
    // The text is typed at the start, so it joins the version line and the visible log still holds
    // 1 + 1000 lines, the first being "typed V3.0.0".
    form.vghdmHudMemo1->moveCursor(QTextCursor::Start);
    form.vghdmHudMemo1->insertPlainText("typed ");
    for (int i = 0; i < 1000; ++i)
        form.LogMessage("line " + std::to_string(i));
    QStringList visible = rig.VisibleLog();
    QStringList hidden = rig.HiddenLog();
    // Every one of the 1000 messages stays in both copies; neither log drops its oldest lines.
    ASSERT_EQ(visible.size(), 1001);
    ASSERT_EQ(hidden.size(), 1001);
    EXPECT_EQ(visible.front(), "typed V3.0.0");
    EXPECT_EQ(visible.back(), "line 999");
    EXPECT_EQ(hidden.back(), "line 999");
    // Without wrapping, each logged message is exactly one line of the visible log, which keeps
    // the counts above exact.
    EXPECT_EQ(form.vghdmHudMemo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(form.vghdmHudMemo1->isReadOnly());
}

void Press(QWidget* target, Qt::MouseButton button, QPoint local) {
    QPointF global = target->mapToGlobal(QPointF(local));
    // sendEvent delivers the press at once and straight to the target, with the pressed button
    // also given as the held-buttons state.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

void MoveHeld(QWidget* target, Qt::MouseButton button, QPoint local) {
    QPointF global = target->mapToGlobal(QPointF(local));
    // Qt reports a drag move with no triggering button and with the held button in the buttons
    // state, which this event copies.
    QMouseEvent move(QEvent::MouseMove, QPointF(local), global, Qt::NoButton, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

TEST_F(WindowShellTest, EitherBannerDragsTheWindowWithAnyButton) {
    form.show();
    struct Case {
        widgets::Picture* banner;
        Qt::MouseButton button;
    };
    for (Case c : {Case{form.img1, Qt::LeftButton}, Case{form.img2, Qt::RightButton},
                   Case{form.img1, Qt::MiddleButton}}) {
        QPoint before = form.pos();
        // Pressing at (400, 10) and moving to (430, 50) must shift the window by (30, 40),
        // whichever banner and button are used.
        Press(c.banner, c.button, {400, 10});
        MoveHeld(c.banner, c.button, {430, 50});
        EXPECT_EQ(form.pos(), before + QPoint(30, 40)) << c.banner->objectName().toStdString();
        // The release ends the drag so the next case starts with no button held.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(430, 50),
                            c.banner->mapToGlobal(QPointF(430, 50)), c.button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.banner, &release);
    }
    form.hide();
}

TEST_F(WindowShellTest, ExitReleasesTheAdapterWithoutSendingAnything) {
    rig.PlugAdapter();
    ASSERT_TRUE(form.Session().Link().AdapterReady);
    ASSERT_TRUE(form.tmr1->isActive());
    // Records the bytes the adapter has received so far; after Exit the count must be the same, so
    // nothing was sent.
    std::size_t sent = rig.adapter.received.size();
    form.show();
    form.vgcrnrbtnCornerButton6->click();
    EXPECT_FALSE(form.isVisible());
    // Exit must also close the adapter device and stop the poll timer, not only hide the window.
    EXPECT_FALSE(form.Session().Link().AdapterDevice);
    EXPECT_FALSE(form.tmr1->isActive());
    EXPECT_EQ(rig.adapter.received.size(), sent);
}

TEST_F(WindowShellTest, AnAdapterPluggedInIsAnnouncedAndItsRemovalRestoresTheWindow) {
    rig.PlugAdapter();
    // The adapter's info line and the plug-in notice go to both logs, in the same order.
    EXPECT_EQ(rig.VisibleLog(), (QStringList{"Info:Servo Programmer 1.2", "Adapter plug-in!"}));
    EXPECT_EQ(rig.HiddenLog(), rig.VisibleLog());
    EXPECT_FALSE(form.imgConn->isHidden());
    EXPECT_TRUE(form.imgNoConn->isHidden());
    EXPECT_TRUE(form.tmr1->isActive());

    // A servo name is put in by hand so the unplug can be seen clearing it back to the empty
    // caption.
    form.cxtbsht1->cxlblServoName->setText("Servo Name: SV1");
    rig.UnplugAdapter();
    EXPECT_EQ(rig.VisibleLog().back(), "Adapter remove!");
    EXPECT_EQ(form.cxtbsht1->cxlblServoName->text(), "Servo Name: ");
    EXPECT_TRUE(form.imgConn->isHidden());
    EXPECT_FALSE(form.tmr1->isActive());
}

TEST(SafeApplicationTest, AnErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    auto* app = qobject_cast<app::SafeApplication*>(QCoreApplication::instance());
    // The test binary's application object must be a SafeApplication, or the cast gives null and
    // the test stops here.
    ASSERT_NE(app, nullptr);
    QStringList shown;
    auto previous = app->showError;
    // showError is replaced by a lambda that collects the texts it is given, so nothing is shown
    // on screen.
    app->showError = [&shown](const QString& text) { shown << text; };
    bool later = false;
    // The 0 ms handler throws, the 5 ms one shows the loop kept dispatching afterwards, and the 50
    // ms one ends exec().
    QTimer::singleShot(0, [] { throw std::runtime_error("handler failed"); });
    QTimer::singleShot(5, [&later] { later = true; });
    QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    // The lambda holds a reference to the local list, so the previous handler is restored before
    // this function returns and the list goes out of scope.
    app->showError = previous;
    // Exactly one text is shown, and it is the exception's what() message.
    EXPECT_EQ(shown, QStringList{"handler failed"});
    EXPECT_TRUE(later);
}

} // namespace
} // namespace servo::testing
