#pragma once

// The power settings dialog (Form3): MinPower and SysAmp, two editor values without a place on
// the main window. Hidden in normal use; it sends nothing to the servo itself.

#include "widgets/StyledTrackBar.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace servo::params::ui {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QWidget* vgscn1;
    QLabel* vglblLabel1; // "MinPower:"
    widgets::StyledTrackBar* tb_min;
    QLabel* vglblLabel2; // "SysAmp:"
    widgets::StyledTrackBar* tb_samp;
    QPushButton* vgcrnrbtnCornerButton1; // "OK"

    void tb_minChange();
    void tb_sampChange();
    void vgcrnrbtnCornerButton1Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint dragOffset_;
};

} // namespace servo::params::ui
