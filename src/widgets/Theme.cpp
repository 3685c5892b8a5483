/*
 * Builds the dark look in two layers. Apply installs the Fusion style and a palette built mostly
 * from the header's colours, then the sheet from StyleSheet(). The sheet holds rules per control
 * kind plus [edited="true"] rules. MarkEdited switches that dynamic property on a control and
 * re-polishes the control so those rules apply; IsMarkedEdited reads the property back.
 */
#include "widgets/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace servo::widgets::theme {

QString StyleSheet() {
    // Focus rules widen the border by one pixel and cut the padding by one. A QPushButton goes
    // from a 1px border with 4px 10px padding to a 2px border with 3px 9px, so its outer size
    // stays the same. Among the edited rules, the QWidget[edited="true"] selector colours any
    // marked control. The #lbl rules name captions one by one, and spin boxes, combo boxes and
    // buttons also get an accent border.
    return QStringLiteral(R"(
QWidget { color: #C3C3C3; font-size: 9pt; }
QLabel { background: transparent; }
QLabel:disabled { color: #66615E; }
QToolTip { background: #2B2B2E; color: #E0E0E0; border: 1px solid #E8922E; }

QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3A3A3F, stop:1 #26262A);
    color: #E6E6E6; border: 1px solid #56565C; border-radius: 9px; padding: 4px 10px; font-weight: 600;
}
QPushButton:hover { border-color: #E8922E; color: #FFFFFF; }
QPushButton:pressed { background: #1E1E21; border-color: #E8922E; }
/* Focus: a wider accent border, the same outer size. */
QPushButton:focus { border: 2px solid #E8922E; padding: 3px 9px; color: #FFFFFF; }
QPushButton:disabled { color: #66615E; border-color: #3A3634; background: #222224; }

QPlainTextEdit {
    background: #252527; color: #D6D6D6; border: 1px solid #3C3C40; border-radius: 6px;
    /* Keeps the text area, which paints its own background (HudMemo), clear of the corners. */
    padding: 2px;
    selection-background-color: #E8922E; selection-color: #141414;
    font-family: "DejaVu Sans Mono", "Consolas", "Menlo", monospace; font-size: 9pt;
}
QPlainTextEdit:focus { border-color: #E8922E; }

QSlider::groove:horizontal { height: 6px; background: #171719; border: 1px solid #3A3634; border-radius: 3px; }
QSlider::sub-page:horizontal {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #8A4F15, stop:1 #E8922E); border-radius: 3px;
}
QSlider::handle:horizontal {
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.6, fx:0.4, fy:0.4, stop:0 #FFFFFF, stop:1 #BDBDBD);
    width: 14px; margin: -6px 0; border-radius: 7px; border: 1px solid #5A5A5A;
}
QSlider::handle:horizontal:hover, QSlider::handle:horizontal:focus { border: 2px solid #E8922E; }
QSlider::sub-page:horizontal:disabled { background: #4A4440; }
QSlider::handle:horizontal:disabled { background: #6A6A6A; }

QCheckBox { spacing: 7px; color: #C3C3C3; }
QCheckBox::indicator { width: 15px; height: 15px; border-radius: 4px; border: 1px solid #66605C; background: #171719; }
QCheckBox::indicator:checked { background: #E8922E; border-color: #F2B066; image: none; }
QCheckBox::indicator:hover { border-color: #E8922E; }
QCheckBox:focus { color: #FFFFFF; }
/* White, to show on an amber (checked) box as on a dark one. */
QCheckBox::indicator:focus { border: 2px solid #FFFFFF; width: 13px; height: 13px; }
/* Disabled: box and caption both grey; a checked box keeps a grey fill, without colour. */
QCheckBox:disabled { color: #66615E; }
QCheckBox::indicator:disabled { background: #221F1E; border-color: #3A3634; }
QCheckBox::indicator:checked:disabled { background: #57524F; border-color: #57524F; }

QComboBox {
    background: #1C1C1F; border: 1px solid #4A4440; border-radius: 6px; padding: 3px 8px; color: #E0E0E0;
}
QComboBox:hover { border-color: #E8922E; }
QComboBox:focus { border: 2px solid #E8922E; padding: 2px 7px; }
QComboBox:disabled { color: #66615E; }
QComboBox::drop-down { border: none; width: 18px; }
QComboBox QAbstractItemView {
    background: #1C1C1F; color: #E0E0E0; selection-background-color: #E8922E; selection-color: #141414;
    border: 1px solid #4A4440;
}

QDoubleSpinBox {
    background: #1C1C1F; border: 1px solid #4A4440; border-radius: 5px; padding: 2px 4px; color: #E8E8E8;
}
QDoubleSpinBox:focus { border: 2px solid #E8922E; padding: 1px 3px; }
QDoubleSpinBox:disabled { color: #5E5A57; background: #221F1E; border-color: #332F2D; }

QGroupBox {
    border: 1px solid #4A3A30; border-radius: 8px; margin-top: 10px; padding-top: 6px; color: #E8922E;
    font-weight: 600;
}
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QTabWidget::pane { border: none; }

/* The main window's parameter panel and the captions that its FormCreate colours. */
QFrame#rzpnl1 { background: #231815; }
#cxlbl1, #lbl2, #lbl11, #lbl6, #lbl3, #lbl4, #lbl5, #lbl8, #lbl9, #lbl10, #lbl7,
#ckOLpro, #ckSoftStart, #ckInv, #ckNB, #ckSSR { color: #C3C3C3; }
QMessageBox { background: #26262A; }

/* Unwritten edits: the changed editors (or their captions) and the Write button, in amber. */
QWidget[edited="true"], #lbl2[edited="true"], #lbl11[edited="true"], #lbl6[edited="true"],
#lbl3[edited="true"], #lbl4[edited="true"], #lbl5[edited="true"] { color: #FFB347; }
QDoubleSpinBox[edited="true"], QComboBox[edited="true"] { border-color: #E8922E; }
QPushButton[edited="true"] { color: #FFB347; border-color: #E8922E; }
)");
}

void MarkEdited(QWidget* control, bool edited) {
    // If the mark already matches, the function returns at once, so repeated calls cost no
    // re-polish or repaint.
    if (IsMarkedEdited(control) == edited)
        return;
    // A control that was never marked reads as false, so its first MarkEdited(control, false)
    // returns early and sets no property.
    control->setProperty("edited", edited);
    control->style()->unpolish(control); // the style sheet's property rules apply anew
    control->style()->polish(control);
    control->update();
}

bool IsMarkedEdited(const QWidget* control) {
    // When the property is absent, property() gives an invalid QVariant, and its toBool() is
    // false.
    return control->property("edited").toBool();
}

// The palette covers what the sheet leaves unnamed; where a sheet rule sets a colour, that rule
// takes precedence over the palette.
void Apply(QApplication& app) {
    // Fusion draws every control itself, so the palette and the sheet give the same result on each
    // platform.
    app.setStyle(QStyleFactory::create("Fusion"));
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x21));
    // WindowText takes Text (#C3C3C3), the same colour as the sheet's base QWidget rule.
    palette.setColor(QPalette::WindowText, Text);
    palette.setColor(QPalette::Base, QColor(0x1C, 0x1C, 0x1F));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x2A));
    palette.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Button, QColor(0x30, 0x30, 0x34));
    palette.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
    // Highlight is the accent and HighlightedText is #141414, the same pair the sheet uses for
    // selection colours. Selections therefore look alike whether or not a sheet rule covers the
    // widget.
    palette.setColor(QPalette::Highlight, Accent);
    palette.setColor(QPalette::HighlightedText, QColor(0x14, 0x14, 0x14));
    palette.setColor(QPalette::ToolTipBase, QColor(0x2B, 0x2B, 0x2E));
    palette.setColor(QPalette::ToolTipText, QColor(0xE0, 0xE0, 0xE0));
    // Disabled text in these three roles uses the sheet's :disabled grey (#66615E), so widgets
    // without a sheet rule dim the same way.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x66, 0x61, 0x5E));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x66, 0x61, 0x5E));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x66, 0x61, 0x5E));
    app.setPalette(palette);
    app.setStyleSheet(StyleSheet());
}

} // namespace servo::widgets::theme
