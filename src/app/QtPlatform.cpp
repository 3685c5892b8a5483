/*
 * Implements the platform with Qt. Pauses go through the event pump, and the file dialogs are the
 * main window's, given by SetDialogs. Messages are shown in modal message boxes. Random numbers
 * come from a minstd generator seeded once from std::random_device. Debug text goes to
 * servo.debug, which shows only warnings unless it is enabled.
 */
#include "app/QtPlatform.h"

#include "app/EventPump.h"
#include "widgets/FileDialog.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>

Q_LOGGING_CATEGORY(servoDebug, "servo.debug", QtWarningMsg)

namespace servo::app {

QtPlatform::QtPlatform() : random_(std::random_device{}()) {}

void QtPlatform::SleepMs(int ms) {
    pump::Wait(ms); // the window goes on answering
}

DateTime QtPlatform::Now() {
    return std::chrono::system_clock::now();
}

bool QtPlatform::ShiftHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

std::optional<std::string> QtPlatform::Run(widgets::FileDialog* dialog, int filterIndex) {
    // Before SetDialogs, or with a null dialog, nothing is shown and the result reads as
    // cancelled.
    if (!dialog)
        return std::nullopt;
    dialog->SetFilterIndex(filterIndex);
    std::optional<QString> path = dialog->Execute();
    if (!path)
        return std::nullopt;
    // Native separators: backslashes on Windows, and forward slashes elsewhere.
    return QDir::toNativeSeparators(*path).toStdString();
}

std::optional<std::string> QtPlatform::OpenFileDialog(int filterIndex) {
    return Run(open_, filterIndex);
}

std::optional<std::string> QtPlatform::SaveFileDialog(int filterIndex) {
    return Run(save_, filterIndex);
}

void QtPlatform::MessageBox(std::string_view text, std::string_view caption) {
    // The sizes are passed explicitly because a string_view need not end in a nul.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption.data(), static_cast<int>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<int>(text.size())), QMessageBox::Ok);
    box.exec();
}

bool QtPlatform::AskYesNo(std::string_view text, std::string_view caption) {
    QMessageBox box(
        QMessageBox::Question, QString::fromUtf8(caption.data(), static_cast<int>(caption.size())),
        QString::fromUtf8(text.data(), static_cast<int>(text.size())), QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter alone does not confirm.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtPlatform::ShowError(std::string_view text) {
    QMessageBox::critical(nullptr, "Error", QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

std::uint32_t QtPlatform::Random() {
    // The mask keeps the result within 0..0x7FFFFFFF.
    return static_cast<std::uint32_t>(random_() & 0x7FFFFFFF);
}

void QtPlatform::Debug(std::string_view text) {
    qCDebug(servoDebug).noquote() << QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string QtPlatform::TempDir() {
    return QDir::tempPath().toStdString();
}

} // namespace servo::app
