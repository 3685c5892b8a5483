#include "widgets/HudMemo.h"

#include <QScrollBar>
#include <QTextBlock>

namespace servo::widgets {

HudMemo::HudMemo(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
}

void HudMemo::AppendLine(const QString& line) {
    // appendPlainText adds a block after the last one, away from the user's cursor.
    appendPlainText(line);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int HudMemo::LineCount() const {
    return toPlainText().isEmpty() ? 0 : document()->blockCount();
}

} // namespace servo::widgets
