#include "widgets/FileDialog.h"

#include <QFileDialog>

namespace servo::widgets {

FileDialog::FileDialog(const QString& name, Kind kind, const QString& filter, QWidget* owner)
    : QObject(owner), kind_(kind), filter_(filter), owner_(owner) {
    setObjectName(name);
}

QStringList FileDialog::NameFilters() const {
    QStringList parts = filter_.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + parts[i + 1] + ")";
    return filters;
}

std::optional<QString> FileDialog::Execute() {
    std::optional<QString> chosen;
    {
        QFileDialog dialog(owner_);
        dialog.setAcceptMode(kind_ == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(kind_ == Kind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        QStringList filters = NameFilters();
        dialog.setNameFilters(filters);
        if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
            dialog.selectNameFilter(filters[filterIndex_ - 1]);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    // The command that showed the dialog goes on at once, and it may run for long (a firmware
    // update) without the event loop: the window is repainted now, so no picture of the dialog
    // stays on it meanwhile. Only now: the dialog and its windows (the file name completer's
    // list may still be up when the dialog closes) went with the dialog object.
    if (owner_)
        owner_->window()->repaint();
    return chosen;
}

} // namespace servo::widgets
