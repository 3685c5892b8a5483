#pragma once

// The application object. An error that escapes an event handler is shown in a message box
// and the event loop goes on.

#include <QApplication>
#include <functional>

namespace servo::app {

class SafeApplication : public QApplication {
    Q_OBJECT
public:
    SafeApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How an escaped error is shown; a message box unless replaced (tests record it instead).
    std::function<void(const QString&)> showError;
};

} // namespace servo::app
