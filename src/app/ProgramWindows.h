#pragma once

// The program's two windows, wired together: the main window and the power settings dialog.
// Used by the tool, the demo and the end-to-end tests.

#include "app/TForm1.h"
#include "params/ui/TForm3.h"

namespace servo::app {

class QtPlatform;

struct ProgramWindows {
    ProgramWindows(link::HidEnumerator& enumerator, Platform& platform);

    params::ui::TForm3 form3; // created hidden, lives until exit
    TForm1 form1;
};

// Application-wide settings: title, icon, theme.
void SetUpApplication(QApplication& app);

} // namespace servo::app
