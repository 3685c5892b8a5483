#pragma once

// A file dialog component: a filter list written as "description|pattern|description|pattern",
// a filter index counted from 1 that the caller sets before showing it, and no default
// extension, so a file name is used as the user gives it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace servo::widgets {

class FileDialog : public QObject {
    Q_OBJECT
public:
    enum class Kind { Open, Save };

    FileDialog(const QString& name, Kind kind, const QString& filter, QWidget* owner);

    const QString& Filter() const { return filter_; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }

    // The filter list in the form Qt's dialog takes, one entry per description/pattern pair.
    QStringList NameFilters() const;

    // Shows the dialog modally; the chosen path, or nothing when cancelled. The owner's window
    // is repainted, synchronously, once the dialog has closed.
    std::optional<QString> Execute();

private:
    Kind kind_;
    QString filter_;
    int filterIndex_ = 1;
    QWidget* owner_;
};

} // namespace servo::widgets
