// main() of the tests that need the application object: the same application class as the
// tool, on the offscreen platform unless another one is asked for.

#include "app/ProgramWindows.h"
#include "app/SafeApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    servo::app::SafeApplication app(argc, argv);
    servo::app::SetUpApplication(app);
    return RUN_ALL_TESTS();
}
