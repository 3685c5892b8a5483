#include "app/ProgramWindows.h"

#include "app/CommandLine.h"
#include "widgets/Artwork.h"
#include "widgets/Theme.h"

#include <QApplication>

namespace servo::app {

ProgramWindows::ProgramWindows(link::HidEnumerator& enumerator, Platform& platform)
    : form1(enumerator, platform, form3) {
    form1.setWindowTitle("Program Software"); // the title the task bar shows; the window has no caption bar
}

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName("Program Software");
    QApplication::setApplicationDisplayName("Program Software");
    QApplication::setApplicationVersion(ProgramVersionNumber);
    QGuiApplication::setDesktopFileName("servo-programmer"); // matches the installed desktop entry
    QApplication::setWindowIcon(widgets::artwork::AppIcon());
    widgets::theme::Apply(app);
}

} // namespace servo::app
