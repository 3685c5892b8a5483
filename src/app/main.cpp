// The servo programming tool.

#include "app/ProgramWindows.h"
#include "app/QtPlatform.h"
#include "app/ReportTrace.h"
#include "app/SafeApplication.h"
#include "link/HidapiBackend.h"

#include <QMessageBox>
#include <exception>

int main(int argc, char** argv) {
    servo::app::SafeApplication app(argc, argv);
    servo::app::SetUpApplication(app);
    try {
        servo::link::HidapiEnumerator hid;
        servo::app::QtPlatform platform;
        servo::app::TracingEnumerator traced(hid);
        servo::app::ProgramWindows windows(traced, platform);
        platform.SetDialogs(windows.form1.dlgOpen1, windows.form1.dlgSave1);
        if (!hid.Initialised())
            windows.form1.LogMessage("Error: the HID library could not start: " + hid.InitError());
        windows.form1.show();
        windows.form1.StartDeviceWatch();
        return app.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, "Error", QString::fromUtf8(error.what()));
        return 1;
    }
}
