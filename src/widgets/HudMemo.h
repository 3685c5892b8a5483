#pragma once

// A multi-line log text without word wrap. The user may type into it; lines are appended at
// the end whatever the cursor position. Its text area paints its own background, so that
// repainting the log (after every line of a progress display) repaints only the text area,
// not the frame and whatever lies under the frame's rounded corners.

#include <QPlainTextEdit>

namespace servo::widgets {

class HudMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HudMemo(const QString& name, QWidget* parent = nullptr);

    void AppendLine(const QString& line);
    QString Text() const { return toPlainText(); }
    int LineCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace servo::widgets
