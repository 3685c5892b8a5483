#pragma once

// A multi-line log text without word wrap. The user may type into it; lines are appended at
// the end whatever the cursor position.

#include <QPlainTextEdit>

namespace servo::widgets {

class HudMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HudMemo(const QString& name, QWidget* parent = nullptr);

    void AppendLine(const QString& line);
    QString Text() const { return toPlainText(); }
    int LineCount() const;
};

} // namespace servo::widgets
