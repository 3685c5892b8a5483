/*
 * Catches any exception thrown while an event is delivered, passes its text to showError and
 * reports the event as not handled.
 */
#include "app/SafeApplication.h"

#include <QMessageBox>
#include <exception>

namespace servo::app {

SafeApplication::SafeApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // By default the message appears in a modal critical box with no parent window.
    showError = [](const QString& text) { QMessageBox::critical(nullptr, "Error", text); };
}

bool SafeApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError("An unknown error occurred.");
    }
    return false;
}

} // namespace servo::app
