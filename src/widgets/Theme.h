#pragma once

// The window's dark theme: its colours and the style sheet of every control kind.

#include <QColor>
#include <QString>

class QApplication;
class QWidget;

namespace servo::widgets::theme {

inline const QColor Panel{0x23, 0x18, 0x15};   // parameter panel
inline const QColor LogBack{0x25, 0x25, 0x27}; // log memos
inline const QColor Text{0xC3, 0xC3, 0xC3};    // captions
inline const QColor TextDim{0x8A, 0x84, 0x80};
inline const QColor Accent{0xE8, 0x92, 0x2E};
inline const QColor Good{0x4C, 0xC3, 0x6A};
inline const QColor Bad{0xD9, 0x4B, 0x3F};

QString StyleSheet();

// The mark of an editor (or its caption, or the Write button) that holds an unwritten edit:
// amber text, as the style sheet's [edited="true"] rules give it.
void MarkEdited(QWidget* control, bool edited);
bool IsMarkedEdited(const QWidget* control);

// Sets the dark palette and the style sheet on the application.
void Apply(QApplication& app);

} // namespace servo::widgets::theme
