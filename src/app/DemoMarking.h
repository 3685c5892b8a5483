#pragma once

// What sets the demo's window apart from the tool's: the title and the status line say that the
// adapter is simulated, and a button on the bottom banner plugs the simulated adapter in and
// out (Alt+P), so that a demo started with --no-adapter can be given one.

#include "app/TForm1.h"
#include "sim/SimAdapter.h"

#include <QPushButton>

namespace servo::app {

inline constexpr const char* DemoWindowTitle = "Program Software (demo, simulated adapter)";

// Marks `form` as the demo's and adds the plug button (object name "demoPlugButton"), which
// plugs `adapter` in or out; the window's device watch notices it as it notices hardware.
QPushButton* MarkAsDemo(TForm1& form, sim::SimAdapter& adapter);

} // namespace servo::app
