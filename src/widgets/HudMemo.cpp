#include "widgets/HudMemo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

namespace servo::widgets {

HudMemo::HudMemo(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void HudMemo::paintEvent(QPaintEvent* event) {
    // What the text area would show through: the log's background (the theme keeps the text
    // area inside the frame's flat part). Then the text over it.
    const QWidget* text = viewport();
    QPainter(viewport()).fillRect(event->rect(), text->palette().brush(text->backgroundRole()));
    QPlainTextEdit::paintEvent(event);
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
