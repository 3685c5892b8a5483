// main() of the tests that need the application object: the same application class as the
// tool, on the offscreen platform unless another one is asked for, with a screen of a common
// desktop size (the offscreen platform's own is 800 x 800, smaller than the window).

#include "app/ProgramWindows.h"
#include "app/SafeApplication.h"
#include "support/OffscreenScreen.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    servo::testing::OffscreenScreen screen(1920, 1080);
    ::testing::InitGoogleTest(&argc, argv);
    servo::app::SafeApplication app(argc, argv);
    servo::app::SetUpApplication(app);
    return RUN_ALL_TESTS();
}
