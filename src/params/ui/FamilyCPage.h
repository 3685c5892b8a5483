#pragma once

// The FamilyC parameter page (cxtbsht4): PWM power, protection time, inversion and the
// page's own identity box.

#include "widgets/Picture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>

namespace servo::params::ui {

class FamilyCPage : public QWidget {
    Q_OBJECT
public:
    explicit FamilyCPage(QWidget* parent = nullptr);

    widgets::Picture* img9;
    QLabel* lbl13;  // "PWM Power:"
    QSlider* rztr3; // 2..255, 101
    QLabel* lbl12;  // "ProPTL:"
    QSlider* rztr2; // 0..255, 64
    QCheckBox* ck1; // "Inversion"
    QGroupBox* cxgrpbx4;
    QLabel* cxlbl5; // servo name
    QLabel* cxlbl6; // manufacture date
    QLabel* cxlbl7; // firmware
    QLabel* cxlbl4; // "Basic Parameter", hidden

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace servo::params::ui
