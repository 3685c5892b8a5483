#include "app/LogMirror.h"

#include "support/AppRig.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <memory>

namespace servo::testing {
namespace {

// Captures what reaches the category servo.log while a test runs.
class LogMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Captured().clear();
        previous_ = qInstallMessageHandler(&Capture);
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }

    static QStringList& Captured() {
        static QStringList lines;
        return lines;
    }

private:
    static void Capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && QByteArray(context.category) == "servo.log")
            Captured() << message;
    }

    QtMessageHandler previous_ = nullptr;
};

// Whoever reads the category sees the whole run: the lines the window's log loses when an
// adapter is attached as well.
TEST_F(LogMirrorTest, EveryLogLineInOrderAlsoThoseTheWindowClearsAway) {
    QLoggingCategory::setFilterRules("servo.log.debug=true");
    auto rig = std::make_unique<AppRig>();
    rig->PlugServo(ServoFamily::FamilyA);
    rig->adapter.stateBlock[0] = 0; // the preparation logs a line, then the log is cleared
    rig->PlugAdapter();
    ASSERT_EQ(rig->VisibleLog(), (QStringList{"Info:Servo Programmer 1.2", "Adapter plug-in!"}));
    EXPECT_EQ(Captured(), (QStringList{"V3.0.0", "Initial read parameter!", "Info:Servo Programmer 1.2",
                                       "Adapter plug-in!"}));
}

TEST_F(LogMirrorTest, IsOffUnlessTurnedOn) {
    EXPECT_FALSE(servoLog().isDebugEnabled());
    AppRig rig;
    rig.form.LogMessage("a line");
    EXPECT_TRUE(Captured().isEmpty());
}

} // namespace
} // namespace servo::testing
