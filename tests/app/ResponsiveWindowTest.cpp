// The window goes on answering while the session works: during a firmware update over a link
// that takes a millisecond per report, the window's timers fire, its command buttons are
// disabled, a click on them does nothing then or later, a close waits for the update's end,
// and the logs end up with exactly the lines of a window that processed no events meanwhile.

#include "app/EventPump.h"
#include "cipher/FormatConstants.h"
#include "link/ForwardingDevice.h"
#include "sim/DemoFirmware.h"
#include "sim/SimBootLoader.h"
#include "support/AppRig.h"
#include "support/TempDir.h"

#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace servo::testing {
namespace {

// Every report out takes a millisecond, as on a full-speed USB link; `during` runs before the
// report with its number.
class SlowLink : public link::ForwardingDevice {
public:
    SlowLink(std::unique_ptr<link::HidDevice> inner, std::function<void(int)>& during)
        : ForwardingDevice(std::move(inner)), during_(during) {}
    bool WriteFile(const link::Report& report) override {
        if (during_)
            during_(++reports_);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Inner().WriteFile(report);
    }

private:
    std::function<void(int)>& during_;
    int reports_ = 0;
};

// A window with a FamilyA servo identified, its boot loader behind it, and a firmware file of
// `records` data records chosen in the open dialog.
struct UpdateWindow {
    explicit UpdateWindow(bool answering, int records = 300) {
        rig.wrapDevice = [this](std::unique_ptr<link::HidDevice> device) {
            return std::make_unique<SlowLink>(std::move(device), during);
        };
        if (answering)
            rig.form.KeepAnsweringDuringCommands();
        rig.PlugAdapter();
        rig.PlugServo(ServoFamily::FamilyA);
        for (int i = 0; i < 2 && !rig.form.Session().Link().ServoPresent; ++i)
            rig.Tick();
        rig.adapter.AddPeer(&bootLoader);
        const std::string text = sim::DemoFirmwareText(records);
        cipher::TXAes aes(rig.platform);
        rig.platform.confirmWhenUnscripted = true; // go ahead after the summary
        rig.platform.openAnswers.push_back(dir.Write(
            "fw.sfw", aes.EncryptBufferToFileFormat(std::vector<std::uint8_t>(text.begin(), text.end()),
                                                    cipher::FirmwareKey())));
    }
    ~UpdateWindow() {
        rig.adapter.RemovePeer(&bootLoader);
        app::pump::SetPolicy({});
    }

    TempDir dir;
    std::function<void(int)> during;
    AppRig rig;
    sim::SimBootLoader bootLoader;
};

void Click(QWidget* button) {
    const QPoint at = button->rect().center();
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

TEST(ResponsiveWindowTest, TheWindowAnswersThroughoutAnUpdateAndIgnoresClicksMeanwhile) {
    UpdateWindow w(true);
    app::TForm1& form = w.rig.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();

    // A timer of the window's thread, and what the update had sent each time it fired.
    std::vector<int> reportsAtTick;
    int reports = 0;
    QTimer ui;
    ui.setInterval(5);
    QObject::connect(&ui, &QTimer::timeout, [&] { reportsAtTick.push_back(reports); });
    ui.start();

    bool buttonsDisabledMidway = false;
    QString statusMidway;
    w.during = [&](int n) {
        reports = n;
        if (n == 200) {
            // The device watch's timer updates the status line while the update runs.
            form.UpdateStatus();
            statusMidway = form.lblStatus->text();
            buttonsDisabledMidway = !form.vgcrnrbtnCornerButton1->isEnabled() &&
                                    !form.vgcrnrbtnCornerButton2->isEnabled() &&
                                    !form.vgcrnrbtnCornerButton5->isEnabled();
            Click(form.vgcrnrbtnCornerButton1); // Read
            Click(form.vgcrnrbtnCornerButton2); // Write
        }
    };
    const std::size_t sentBefore = w.rig.adapter.received.size();
    form.vgcrnrbtnCornerButton5->click();
    const int lastReport = reports;
    ui.stop();
    w.during = nullptr;

    ASSERT_EQ(w.rig.VisibleLog().back(), "Success Update!");
    EXPECT_EQ(w.bootLoader.dataRecords, 300);
    const auto midway = std::count_if(reportsAtTick.begin(), reportsAtTick.end(),
                                      [&](int n) { return n > 10 && n < lastReport - 10; });
    EXPECT_GE(midway, 10) << "the window's timer fired " << reportsAtTick.size() << " times";
    EXPECT_TRUE(buttonsDisabledMidway);
    EXPECT_FALSE(statusMidway.contains("Update stopped")) << "the poll is off while the update runs";
    EXPECT_TRUE(form.vgcrnrbtnCornerButton1->isEnabled()) << "enabled again once the update has ended";

    // The clicks made during the update never run: no report, no log line after the update's.
    const std::size_t sentAfterUpdate = w.rig.adapter.received.size();
    QTest::qWait(50);
    EXPECT_EQ(w.rig.adapter.received.size(), sentAfterUpdate);
    EXPECT_EQ(w.rig.VisibleLog().back(), "Success Update!");
    EXPECT_GT(sentAfterUpdate, sentBefore);
    form.hide();
}

TEST(ResponsiveWindowTest, ACloseDuringAnUpdateWaitsForItsEnd) {
    UpdateWindow w(true, 100);
    app::TForm1& form = w.rig.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    bool visibleAfterClose = false;
    w.during = [&](int n) {
        if (n == 50) {
            form.close();
            visibleAfterClose = form.isVisible();
        }
    };
    form.vgcrnrbtnCornerButton5->click();
    w.during = nullptr;
    EXPECT_TRUE(visibleAfterClose) << "the update is never cut short by the window";
    EXPECT_EQ(w.bootLoader.dataRecords, 100);
    EXPECT_EQ(w.rig.VisibleLog().back(), "Success Update!");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 2000)) << "closed once the update ended";
}

TEST(ResponsiveWindowTest, TheLogsHoldTheSameLinesWhetherOrNotTheWindowAnswered) {
    QStringList hidden[2];
    QStringList visible[2];
    for (const bool answering : {false, true}) {
        UpdateWindow w(answering, 120);
        w.rig.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.rig.form));
        w.rig.form.vgcrnrbtnCornerButton5->click();
        hidden[answering] = w.rig.HiddenLog();
        visible[answering] = w.rig.VisibleLog();
        EXPECT_TRUE(w.rig.form.pbUpdate->isHidden());
        w.rig.form.hide();
    }
    ASSERT_EQ(visible[0].back(), "Success Update!");
    EXPECT_EQ(hidden[1], hidden[0]);
    EXPECT_EQ(visible[1], visible[0]);
}

} // namespace
} // namespace servo::testing
